// The receipt ledger: any bytes open as a ledger or are set aside; nothing crashes, and a
// ledger that opened saves and reopens with the same receipts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "shell/ReceiptLedger.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file(ReceiptLedger::FILE_NAME);
  file.Write(data, size);
  ReceiptLedger ledger;
  if (!ledger.Open(file.Path())) {
    std::abort();  // a regular file we wrote can always be read or moved aside
  }
  const std::size_t receipts = ledger.Receipts().size();
  const int pending = ledger.PendingCount();
  // Completing a receipt saves the ledger; the saved file must read back the same.
  for (const ReceiptLedger::Receipt& receipt : ledger.Receipts()) {
    if (receipt.state == ReceiptLedger::State::Pending) {
      const std::string transaction = receipt.transaction;
      if (!ledger.MarkComplete(transaction)) {
        std::abort();
      }
      ReceiptLedger reopened;
      if (!reopened.Open(file.Path()) || reopened.Receipts().size() != receipts ||
          reopened.PendingCount() != pending - 1) {
        std::abort();
      }
      break;
    }
  }
  // Set-aside copies would pile up over a run.
  for (const auto& entry : std::filesystem::directory_iterator(file.Dir())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      std::filesystem::remove(entry.path());
    }
  }
  return 0;
}
