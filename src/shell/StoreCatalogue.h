#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/Store.h"

// The ruby packs and the local store's behaviour, read from content/store.json:
//
//   {"products": [{"id": "marble.ruby1", "type": "consumable", "value": 50,
//                  "title": "50 rubies", "price": "$0.99"}, ...],
//    "subscription": {"apple": "...", "googlePlay": "..."},
//    "local": {"initialiseFrames": 30, "purchaseFrames": 45, "cancelFrames": 12,
//              "declinePayments": false}}
//
// The packs are in the order of the shop's ruby tab; "title" may be left out. "subscription"
// and "local" are optional and fall back to the defaults below.
struct StoreCatalogue {
  struct Pack {
    std::string id;
    ProductType type = ProductType::Consumable;
    int value = 0;  // rubies a completed purchase credits
    std::string title;
    std::string price;
  };

  static constexpr int MAX_PACK_VALUE = 1000000;

  std::vector<Pack> packs;
  // Store-specific identifiers of the subscription placeholder.
  std::string appleSubscriptionId = "com.orbchain.subscription";
  std::string googlePlaySubscriptionId = "com.orbchain.subscription";
  // The local store answers after this many frames (headless runs stay reproducible).
  int initialiseFrames = 30;
  int purchaseFrames = 45;
  int cancelFrames = 12;
  // Every payment is declined: for trying out the failure path.
  bool declinePayments = false;

  // The process-wide catalogue; loads ORB_CONTENT_DIR "/store.json" on first use. None, after
  // one warning naming the file and the field, when the file is missing or broken.
  static const StoreCatalogue* Get();
  // Replaces the process-wide catalogue with that of `file` (tests, tools); a missing or
  // broken file leaves none, with the same warning.
  static const StoreCatalogue* LoadFrom(const std::filesystem::path& file);
};
