#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Instance.h"

// The game's side of a device store purchasing service, shaped like the store SDKs of the
// phones: the game initialises the service with its products and a listener, the service
// answers through the listener (initialised or failed), and every purchase ends in the listener
// as a purchase to process or a failure. A real store can stand behind these interfaces
// without the callers changing; this build has the local store (LocalStore).

enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// A product the game registers: its identifier and, where a store knows it by another name,
// the store-specific identifiers by store name.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  std::map<std::string, std::string> storeSpecificIds;

  // The identifier in `store`, or the game's own one when the store has no other.
  const std::string& StoreSpecificId(const std::string& store) const;
};

// A product as the store knows it once initialised.
struct Product {
  ProductDefinition definition;
  std::string storeSpecificId;
  std::string title;
  std::string price;  // localised price text, as the store shows it
  bool availableToPurchase = false;
};

// A purchase the store hands over for processing: the product and its transaction.
struct PurchaseEventArgs {
  Product purchasedProduct;
  std::string transactionID;  // unique to this purchase, the same when it is delivered again
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// What processing a purchase tells the store: Complete, or Pending until the game confirms it
// (the store then delivers it again at every start).
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

// A weak handle to a store interface whose implementation is a component: it reads as none once
// that component is gone.
template <class T>
class StoreRef {
 public:
  StoreRef& operator=(T* target) {
    const auto* component = dynamic_cast<const Component*>(target);
    target_ = component ? target : nullptr;
    life_ = component ? component->Life() : std::weak_ptr<LifeToken>{};
    return *this;
  }
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

// The store's products and purchases, handed to the listener once initialised.
class StoreController {
 public:
  virtual ~StoreController() = default;
  virtual const std::vector<Product>& Products() const = 0;
  // None when the store has no product with this identifier.
  const Product* WithID(const std::string& id) const;
  // Starts buying; the outcome arrives later through the listener.
  virtual void InitiatePurchase(const Product& product) = 0;
  // Completes a purchase that processing left pending.
  virtual void ConfirmPendingPurchase(const std::string& transactionID) = 0;
  // A purchase is being confirmed, processed or waits for its completion.
  virtual bool PurchaseInProgress() const = 0;
  // Purchases handed over for processing and not yet reported complete.
  virtual int PendingPurchases() const = 0;
};

// The Apple store's extra: restoring earlier purchases on demand.
class AppleExtensions {
 public:
  virtual ~AppleExtensions() = default;
  virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

// Store-specific extras; a store without them answers none.
class StoreExtensions {
 public:
  virtual ~StoreExtensions() = default;
  virtual AppleExtensions* GetAppleExtensions() { return nullptr; }
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The purchasing service itself, which registers in `instance` when it wakes.
class PurchasingService {
 public:
  static inline Instance<PurchasingService> instance;

  virtual ~PurchasingService() = default;

  // Registers the products and starts initialising; the listener (a component, held weakly)
  // hears the outcome later.
  template <class Listener>
  void Initialize(Listener* listener, std::vector<ProductDefinition> products) {
    listener_ = listener;
    BeginInitialize(std::move(products));
  }

 protected:
  virtual void BeginInitialize(std::vector<ProductDefinition> products) = 0;
  StoreListener* Listener() const { return listener_.Get(); }

 private:
  Instance<StoreListener> listener_;
};
