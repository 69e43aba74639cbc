#pragma once

#include <string>
#include <vector>

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/PurchaseLink.h"
#include "shell/Store.h"

// One ruby pack of the shop's ruby tab.
struct IAPItem {
  std::string productID;
  ProductType productType = ProductType::Consumable;
  int value = 0;  // rubies credited when a consumable purchase completes
};

// The game's side of the store: registers the packs when it starts, starts a purchase when the
// shop asks, and credits a completed purchase: the rubies of a consumable pack and, for the two
// no-ads packs, the end of advertising. Every step writes one line to the log.
//
// A purchase is credited once: its transaction is stored with the new balance in the same save,
// so a purchase the store delivers again (after a crash before it heard "complete") is
// recognised and only reported complete.
class Purchaser : public Behaviour, public PurchaseLink, public StoreListener {
 public:
  static inline Instance<Purchaser> instance;
  // Set when the purchasing service has initialised; class-wide, so the service initialises
  // once per process.
  static inline StoreRef<StoreController> m_StoreController;
  static inline StoreRef<StoreExtensions> m_StoreExtensionProvider;

  // Placeholder products registered beside the packs.
  static constexpr const char* kProductIDConsumable = "consumable";
  static constexpr const char* kProductIDNonConsumable = "nonconsumable";
  static constexpr const char* kProductIDSubscription = "subscription";
  // The no-ads packs and their places on the ruby tab.
  static constexpr const char* NOADS_PACK_4 = "marble.ruby4";
  static constexpr const char* NOADS_PACK_5 = "marble.ruby5";
  // Stored transactions already credited; the newest ones are kept, far more than can ever be
  // pending at once (the store takes one purchase at a time).
  static constexpr const char* CREDITED_KEY = "store_credited_transactions";
  static constexpr int CREDITED_KEPT = 32;
  static constexpr float TOAST_SECONDS = 1.5f;

  // From the store catalogue, in the order of the shop's ruby tab.
  std::vector<IAPItem> iapItems;
  // The subscription placeholder's identifiers in the two device stores.
  std::string kProductNameAppleSubscription;
  std::string kProductNameGooglePlaySubscription;

  void Awake() override;
  void Start() override;

  void InitializePurchasing();
  static bool IsInitialized();
  void BuyProduct(int index) override;
  void BuyProductID(const std::string& productId);
  void RestorePurchases();
  // The pack at `index` is one of the two no-ads packs.
  bool IsNoAdsPack(int index) const;
  // A pack with identifier `id` at `index` of the ruby tab is a no-ads pack.
  static bool IsNoAdsPack(int index, const std::string& id);

  void OnInitialized(StoreController& controller, StoreExtensions& extensions) override;
  void OnInitializeFailed(InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

  // The name of the platform the game runs on, as the restore message gives it.
  static const char* PlatformName();
};
