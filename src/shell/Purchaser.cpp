/*
 * Buys packs through the store and grants what they hold. Awake fills iapItems before Start
 * registers them, and the store answers through OnInitialized, which supplies the two handles that
 * IsInitialized tests. BuyProduct turns a tab position into an identifier and BuyProductID asks
 * the store for it; nothing is granted there. The grant happens in ProcessPurchase, which checks
 * the transaction against a stored list of credited ones, changes flags and balance, and saves
 * before it reports complete.
 */
#include "shell/Purchaser.h"

#include <algorithm>
#include <sstream>

#include "engine/Log.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/CurrencyController.h"
#include "shell/PlainFlags.h"
#include "shell/StoreCatalogue.h"
#include "shell/Toast.h"

namespace {

// Does nothing when no Toast is registered, so callers need not check for one.
void ShowToast(const std::string& message) {
  if (Toast* toast = Toast::instance.Get()) {
    toast->ShowMessage(message, Purchaser::TOAST_SECONDS);
  }
}

// The list is stored as one string, identifiers separated by spaces and oldest first; an empty
// string gives an empty list. An identifier must contain no whitespace, or it would come back as
// several.
std::vector<std::string> CreditedTransactions() {
  std::istringstream words(CPlayerPrefs::GetString(Purchaser::CREDITED_KEY));
  std::vector<std::string> ids;
  for (std::string id; words >> id;) {
    ids.push_back(id);
  }
  return ids;
}

void RememberCredited(const std::string& transaction) {
  std::vector<std::string> ids = CreditedTransactions();
  ids.push_back(transaction);
  // Drops from the front, where the oldest are: when a 33rd identifier joins 32, drop is 1 and the
  // loop writes entries 1 to 32. The size is compared first because the unsigned subtraction would
  // wrap on a shorter list.
  const std::size_t drop = ids.size() > std::size_t(Purchaser::CREDITED_KEPT)
                               ? ids.size() - std::size_t(Purchaser::CREDITED_KEPT)
                               : 0;
  std::string text;
  for (std::size_t i = drop; i < ids.size(); ++i) {
    text += (text.empty() ? "" : " ") + ids[i];
  }
  CPlayerPrefs::SetString(Purchaser::CREDITED_KEY, text);
}

}  // namespace

void Purchaser::Awake() {
  instance = this;
  PurchaseLink::instance = this;
  if (const StoreCatalogue* catalogue = StoreCatalogue::Get()) {
    for (const StoreCatalogue::Pack& pack : catalogue->packs) {
      iapItems.push_back({pack.id, pack.type, pack.value});
    }
    kProductNameAppleSubscription = catalogue->appleSubscriptionId;
    kProductNameGooglePlaySubscription = catalogue->googlePlaySubscriptionId;
  }
}

void Purchaser::Start() {
  if (!m_StoreController) {
    InitializePurchasing();
  }
}

void Purchaser::InitializePurchasing() {
  if (IsInitialized()) {
    return;
  }
  PurchasingService* service = PurchasingService::instance.Get();
  // Without a service both handles stay as they are, and BuyProduct answers with a toast.
  if (!service) {
    return;
  }
  std::vector<ProductDefinition> products = {
      {kProductIDConsumable, ProductType::Consumable, {}},
      {kProductIDNonConsumable, ProductType::NonConsumable, {}},
      {kProductIDSubscription,
       ProductType::Subscription,
       {{"AppleAppStore", kProductNameAppleSubscription},
        {"GooglePlay", kProductNameGooglePlaySubscription}}},
  };
  for (const IAPItem& item : iapItems) {
    products.push_back({item.productID, item.productType, {}});
  }
  service->Initialize(this, std::move(products));
}

bool Purchaser::IsInitialized() {
  return m_StoreController && m_StoreExtensionProvider;
}

// An index off the list gives false, so callers need not check the range first.
bool Purchaser::IsNoAdsPack(int index) const {
  if (index < 0 || index >= int(iapItems.size())) {
    return false;
  }
  return IsNoAdsPack(index, iapItems[std::size_t(index)].productID);
}

// Place and identifier must both match: "marble.ruby5" counts only at index 4 and "marble.ruby4"
// only at index 3. Reordering the catalogue's packs therefore changes which purchases switch
// advertising off.
bool Purchaser::IsNoAdsPack(int index, const std::string& id) {
  return (index == 4 && id == NOADS_PACK_5) || (index == 3 && id == NOADS_PACK_4);
}

void Purchaser::BuyProduct(int index) {
  if (index < 0 || index >= int(iapItems.size())) {
    Log::Info("BuyProduct: FAIL. No pack at index " + std::to_string(index));
    return;
  }
  if (!IsInitialized()) {
    // This branch does not return: the call goes on to BuyProductID, which logs the failure and
    // stops there.
    ShowToast("The store is not available.");
  } else if (m_StoreController->PurchaseInProgress()) {
    // One purchase at a time: a second sheet over the first would confuse what was paid for.
    Log::Info("BuyProduct: FAIL. A purchase is already in progress");
    ShowToast("Please wait: a purchase is still in progress.");
    return;
  }
  // Advertising goes off only once the purchase of a no-ads pack completes (ProcessPurchase),
  // never on the request alone: a cancelled or failed purchase gives nothing away.
  BuyProductID(iapItems[std::size_t(index)].productID);
}

void Purchaser::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    Log::Info("BuyProductID FAIL. Not initialized.");
    return;
  }
  const Product* product = m_StoreController->WithID(productId);
  if (product && product->availableToPurchase) {
    Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(*product);
  } else {
    Log::Info(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase");
  }
}

void Purchaser::RestorePurchases() {
  if (!IsInitialized()) {
    Log::Info("RestorePurchases FAIL. Not initialized.");
    return;
  }
  // A null result means this store offers no restore call; the code after this block then logs
  // that and tells the player.
  if (AppleExtensions* apple = m_StoreExtensionProvider->GetAppleExtensions()) {
    Log::Info("RestorePurchases started ...");
    apple->RestoreTransactions([](bool result) {
      Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                ". If no further messages, no purchases available to restore.");
    });
    return;
  }
  Log::Info(std::string("RestorePurchases FAIL. Not supported on this platform. Current = ") +
            PlatformName());
  // Purchases of this store come back at the next start on their own.
  ShowToast("Nothing to restore: your purchases are kept on this computer.");
}

void Purchaser::OnInitialized(StoreController& controller, StoreExtensions& extensions) {
  Log::Info("OnInitialized: PASS");
  // Once both handles are set, IsInitialized holds and purchases can start.
  m_StoreController = &controller;
  m_StoreExtensionProvider = &extensions;
}

void Purchaser::OnInitializeFailed(InitializationFailureReason reason) {
  Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason));
}

PurchaseProcessingResult Purchaser::ProcessPurchase(const PurchaseEventArgs& args) {
  const std::string& id = args.purchasedProduct.definition.id;
  int matched = -1;
  // The loop does not stop at a match: if two packs shared an identifier, the later index would
  // win, and that index decides both the value credited and the no-ads test.
  for (std::size_t i = 0; i < iapItems.size(); ++i) {
    if (iapItems[i].productID == id) {
      Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
      matched = int(i);
    }
  }
  if (matched < 0) {
    // A placeholder or a pack no longer sold: nothing to grant, and the store may forget it.
    return PurchaseProcessingResult::Complete;
  }
  const IAPItem& item = iapItems[std::size_t(matched)];
  const std::vector<std::string> credited = CreditedTransactions();
  const bool creditedBefore =
      std::find(credited.begin(), credited.end(), args.transactionID) != credited.end();
  // Everything granted lands in the one save the credit makes, so a crash keeps all or none.
  if (IsNoAdsPack(matched)) {
    // A repeated delivery sets the flag again, which changes nothing because the value is fixed;
    // rubies would add up, so only they need the transaction check.
    PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
    Log::Info("Set Thong So NoAds" + std::to_string(PlainFlags::GetNoadsActive()));
  }
  if (item.productType == ProductType::Consumable) {
    if (creditedBefore) {
      Log::Info("ProcessPurchase: transaction '" + args.transactionID +
                "' was credited before; not crediting it again");
    } else {
      RememberCredited(args.transactionID);
      CurrencyController::CreditBalance(item.value);
    }
    CUtils::SetBuyItem();
  }
  // The store hears "complete" only once all of it is on disk.
  CPlayerPrefs::Save();
  return PurchaseProcessingResult::Complete;
}

void Purchaser::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
            "', PurchaseFailureReason: " + ToString(reason));
  // A cancellation is logged but shows no toast; every other reason shows one.
  if (reason != PurchaseFailureReason::UserCancelled) {
    ShowToast("The purchase did not go through.");
  }
}

const char* Purchaser::PlatformName() {
#if defined(_WIN32)
  return "WindowsPlayer";
#elif defined(__APPLE__)
  return "OSXPlayer";
#else
  return "LinuxPlayer";
#endif
}
