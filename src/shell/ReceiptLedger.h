#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The local store's record of every purchase it has charged, kept in the data folder beside
// the preferences. A receipt is pending from the moment the payment is taken until the game
// reports the purchase complete, so a purchase interrupted on its way to the game is delivered
// again at the next start.
//
// File format (UTF-8 JSON):
//   {"format": "orbchain-receipts", "version": 1,
//    "receipts": [{"transaction": "5f3a...", "product": "marble.ruby1", "state": "pending"}],
//    "seal": "<HMAC-SHA256 of the rest, in hex>"}
// The seal's key comes from the preference salts, so an edited ledger is refused like an
// edited save. Saving replaces the file atomically: a crash leaves the old or the new ledger.
class ReceiptLedger {
 public:
  enum class State { Pending, Complete };
  struct Receipt {
    std::string transaction;
    std::string product;
    State state = State::Pending;
  };

  static constexpr const char* FILE_NAME = "receipts.json";
  static constexpr int FORMAT_VERSION = 1;

  // Reads `file`; an empty path keeps the ledger in memory only. A missing file is an empty
  // ledger. A file that is not a sound ledger (broken, edited, a seal that does not match) is
  // renamed to "<file>.corrupt-<timestamp>" with a warning and the ledger starts empty. False
  // only when the file exists but cannot be read or moved aside: the ledger is then unusable.
  bool Open(const std::filesystem::path& file);
  bool Usable() const { return usable_; }

  const std::vector<Receipt>& Receipts() const { return receipts_; }
  const Receipt* Find(const std::string& transaction) const;
  int PendingCount() const;

  // Records a charged purchase as pending and saves; false (nothing recorded) when the ledger
  // cannot be saved or already holds the transaction.
  bool AddPending(const std::string& transaction, const std::string& product);
  // Marks a pending receipt complete and saves; false when there is none or saving failed.
  bool MarkComplete(const std::string& transaction);

  // The seal of a ledger's text.
  static std::string Seal(const std::string& body);

 private:
  bool Save();
  std::string Body() const;

  std::filesystem::path file_;
  std::vector<Receipt> receipts_;
  bool usable_ = false;
};
