/*
 * Keeps purchase receipts in memory and in a sealed JSON file. Open loads the file, or sets a
 * damaged one aside and starts empty, or marks the ledger unusable so that AddPending refuses. A
 * receipt enters as pending and MarkComplete moves it on; both save at once and undo their change
 * if the save fails. Body produces the text that Seal signs, and ParseReceipts recomputes that
 * seal before reading any receipt. With an empty path the ledger lives in memory only.
 */
#include "shell/ReceiptLedger.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/ContentRead.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "shell/GameSettings.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* FORMAT_NAME = "orbchain-receipts";
// Thousands of receipts fit well below this; anything larger is not one of ours.
constexpr std::size_t MAX_FILE_BYTES = 4 << 20;

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

const char* StateName(ReceiptLedger::State state) {
  return state == ReceiptLedger::State::Pending ? "pending" : "complete";
}

// Reads strictly: any fault throws, and Open turns the exception into the reason it logs, so a
// partly read list never reaches receipts_.
std::vector<ReceiptLedger::Receipt> ParseReceipts(const std::string& text) {
  const JsonDocument document = ParseJsonText(text);
  if (!document.Ok()) {
    throw std::runtime_error(document.problem);
  }
  const json& root = document.value;
  if (!root.is_object() || root.value("format", json()) != FORMAT_NAME) {
    throw std::runtime_error(std::string("missing \"format\": \"") + FORMAT_NAME + "\"");
  }
  if (root.value("version", json()) != ReceiptLedger::FORMAT_VERSION) {
    throw std::runtime_error("unsupported \"version\" " + Excerpt(root.value("version", json())));
  }
  const json seal = root.value("seal", json());
  // The seal covers everything but itself, so it is taken out before the check. The dump can match
  // what Body produced because json keeps object keys sorted and both sides dump without
  // indentation, whatever the layout of the file.
  json body = root;
  body.erase("seal");
  if (!seal.is_string() || seal.get<std::string>() != ReceiptLedger::Seal(body.dump())) {
    throw std::runtime_error("its seal does not match its contents");
  }
  const json receipts = root.value("receipts", json());
  if (!receipts.is_array()) {
    throw std::runtime_error("\"receipts\" is not a list");
  }
  std::vector<ReceiptLedger::Receipt> parsed;
  std::set<std::string> seen;
  for (const json& entry : receipts) {
    // An entry that is no object yields nulls here, so the test below rejects it and quotes it in
    // the message.
    const json transaction = entry.is_object() ? entry.value("transaction", json()) : json();
    const json product = entry.is_object() ? entry.value("product", json()) : json();
    const json state = entry.is_object() ? entry.value("state", json()) : json();
    if (!transaction.is_string() || !product.is_string() ||
        (state != "pending" && state != "complete")) {
      throw std::runtime_error("bad receipt " + Excerpt(entry));
    }
    if (!seen.insert(transaction.get<std::string>()).second) {
      throw std::runtime_error("transaction " + Excerpt(transaction) + " is listed twice");
    }
    parsed.push_back(
        {transaction.get<std::string>(), product.get<std::string>(),
         state == "pending" ? ReceiptLedger::State::Pending : ReceiptLedger::State::Complete});
  }
  return parsed;
}

}  // namespace

// An HMAC-SHA256 whose key joins the settings' salt bytes, the word "receipts" and the second salt
// as decimal text. Changing any of these makes Open reject the files already saved.
std::string ReceiptLedger::Seal(const std::string& body) {
  const GameSettings::Prefs& prefs = GameSettings::Get().prefs;
  std::string key(prefs.derivationSalt.begin(), prefs.derivationSalt.end());
  key += "receipts" + std::to_string(prefs.salt);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac.data(), &length);
  static constexpr char HEX[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: a byte 0xa7 splits into 10 and 7 and is written "a7", so the 32 bytes
    // become 64 characters.
    hex += HEX[mac[i] >> 4];
    hex += HEX[mac[i] & 0xf];
  }
  return hex;
}

bool ReceiptLedger::Open(const fs::path& file) {
  file_ = file;
  receipts_.clear();
  usable_ = true;
  if (file.empty()) {
    return true;
  }
  std::error_code ec;
  // A save that died before its rename leaves its copy behind; the ledger itself is whole.
  fs::remove(TempFileOf(file), ec);

  const FileText read = ReadFileText(file, MAX_FILE_BYTES);
  if (read.failure == ReadFailure::Missing) {
    return true;
  }
  std::string problem;
  // An oversized file counts as damaged and goes aside like one that fails to parse. Other read
  // failures say nothing about the contents, so the file stays in place and the ledger is switched
  // off.
  if (read.failure == ReadFailure::TooLarge) {
    problem = read.problem;
  } else if (!read.Ok()) {
    Log::Error("cannot read the receipt ledger " + Quoted(file) + ": " + read.problem +
               "; purchases are off for this run");
    usable_ = false;
    return false;
  } else {
    try {
      receipts_ = ParseReceipts(read.text);
    } catch (const std::exception& error) {
      problem = error.what();
    }
  }
  if (problem.empty()) {
    return true;
  }
  receipts_.clear();
  // The bad file has to leave this path before receipts are accepted, because the next save would
  // overwrite it. If it cannot be moved, usable_ turns false and AddPending refuses.
  const FileAside moved = SetFileAside(file);
  if (!moved.Ok()) {
    Log::Error(Quoted(file) + " is not a valid receipt ledger (" + problem +
               ") and cannot be moved aside (" + moved.problem +
               "); purchases are off for this run");
    usable_ = false;
    return false;
  }
  // Kept: a player's purchases can still be checked against it by hand.
  Log::Warn(Quoted(file) + " is not a valid receipt ledger (" + problem + "); kept it as " +
            Quoted(moved.aside) + " and starting with no receipts");
  return true;
}

// The result points into receipts_, so a later AddPending or Open can invalidate it.
const ReceiptLedger::Receipt* ReceiptLedger::Find(const std::string& transaction) const {
  for (const Receipt& receipt : receipts_) {
    if (receipt.transaction == transaction) {
      return &receipt;
    }
  }
  return nullptr;
}

int ReceiptLedger::PendingCount() const {
  int count = 0;
  for (const Receipt& receipt : receipts_) {
    count += receipt.state == State::Pending ? 1 : 0;
  }
  return count;
}

bool ReceiptLedger::AddPending(const std::string& transaction, const std::string& product) {
  if (!usable_ || Find(transaction)) {
    return false;
  }
  receipts_.push_back({transaction, product, State::Pending});
  if (!Save()) {
    // Taken out again so that memory matches the file; left in, it would make Find turn away a
    // second try with the same transaction.
    receipts_.pop_back();
    return false;
  }
  return true;
}

// False covers an unknown transaction and one already complete as well as a failed save.
bool ReceiptLedger::MarkComplete(const std::string& transaction) {
  for (Receipt& receipt : receipts_) {
    if (receipt.transaction == transaction && receipt.state == State::Pending) {
      receipt.state = State::Complete;
      if (!Save()) {
        receipt.state = State::Pending;
        return false;
      }
      return true;
    }
  }
  return false;
}

std::string ReceiptLedger::Body() const {
  json receipts = json::array();
  for (const Receipt& receipt : receipts_) {
    receipts.push_back({{"transaction", receipt.transaction},
                        {"product", receipt.product},
                        {"state", StateName(receipt.state)}});
  }
  const json body = {
      {"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"receipts", std::move(receipts)}};
  // Bytes that are not valid UTF-8 become the replacement character instead of making dump throw.
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ReceiptLedger::Save() {
  if (file_.empty()) {
    return true;
  }
  const std::string body = Body();
  // Parsed back from the dumped text, not built from receipts_, so any replaced bytes are the same
  // in the file and under the seal.
  json root = json::parse(body);
  root["seal"] = Seal(body);
  const FileWrite written = WriteFileAtomically(file_, root.dump(2) + "\n");
  if (!written.Ok()) {
    Log::Error("cannot save the receipt ledger " + Quoted(file_) + ": " + written.problem);
    return false;
  }
  return true;
}
