/*
 * Runs purchases as a small state machine that Update counts down frame by frame. Initialising
 * builds the product list and redelivers pending receipts; a purchase goes from Confirming, which
 * waits for the sheet, to Charging or Cancelling, and its end is reported to the listener. A
 * charge is written to the ledger, handed to the listener by Deliver and marked complete only when
 * the listener says so. `purchasing_` and the ledger's pending receipts together block a second
 * purchase.
 */
#include "shell/LocalStore.h"

#include <random>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "shell/StoreCatalogue.h"
#include "shell/StoreSheet.h"

namespace {

// Unique across installations and ledgers, so a ledger set aside can never make a new
// purchase look like one the game has already credited.
std::string NewTransactionId() {
  // Four draws of eight hex digits each give 32 digits after the prefix.
  std::random_device source;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string id = "local-";
  for (int i = 0; i < 4; ++i) {
    const unsigned bits = source();
    for (int shift = 28; shift >= 0; shift -= 4) {
      id += HEX[(bits >> shift) & 0xf];
    }
  }
  return id;
}

StoreCatalogue Settings() {
  const StoreCatalogue* catalogue = StoreCatalogue::Get();
  return catalogue ? *catalogue : StoreCatalogue{};
}

}  // namespace

void LocalStore::Awake() {
  instance = this;
  PurchasingService::instance = this;
}

void LocalStore::Update() {
  // The back key answers the sheet, as on a phone, before any dialog behind it hears it: it
  // cancels a purchase not yet confirmed, and cannot stop one being charged.
  if (!dead_ && (step_ == Step::Confirming || step_ == Step::Charging) &&
      world().input.TakeBackPress()) {
    // While charging, the back press is taken but the countdown below still runs.
    if (step_ == Step::Confirming) {
      OnSheetCancel();
      return;
    }
  }
  // Confirming has no countdown, as only the sheet or the back key ends it. A wait of 3 frames
  // finishes on the third Update; 0 and 1 both finish on the next one.
  if (dead_ || step_ == Step::Idle || step_ == Step::Confirming || --framesLeft_ > 0) {
    return;
  }
  const Step finished = step_;
  // Idle is set before the finishing step runs, because that step calls the listener, which may
  // start a new purchase; resetting afterwards would wipe out that purchase's step.
  step_ = Step::Idle;
  if (finished == Step::Initialising) {
    FinishInitialize();
  } else if (finished == Step::Charging) {
    FinishCharge();
  } else if (finished == Step::Cancelling) {
    const Product* product = WithID(purchasing_);
    // Cleared after the lookup that needs it and before the listener hears of the cancellation, so
    // the listener may start another purchase from its callback.
    purchasing_.clear();
    if (product) {
      Fail(*product, PurchaseFailureReason::UserCancelled);
    }
  }
}

void LocalStore::Wait(Step step, int frames) {
  step_ = step;
  framesLeft_ = frames;
}

void LocalStore::BeginInitialize(std::vector<ProductDefinition> definitions) {
  // A failed initialisation leaves both conditions false, so it can be tried again.
  if (initialized_ || step_ == Step::Initialising) {
    return;
  }
  definitions_ = std::move(definitions);
  Wait(Step::Initialising, Settings().initialiseFrames);
}

void LocalStore::FinishInitialize() {
  StoreListener* listener = Listener();
  const StoreCatalogue* catalogue = StoreCatalogue::Get();
  const std::filesystem::path prefs = PrefStore::Instance().File();
  const bool ledgerOpen =
      ledger_.Open(prefs.empty() ? prefs : prefs.parent_path() / ReceiptLedger::FILE_NAME);
  // Emptied first so that a second attempt after a failure does not list products twice.
  products_.clear();
  bool anyForSale = false;
  // Each definition gets an entry, with its id as the title until a catalogue pack of the same id
  // supplies the title and price and puts it on sale.
  for (const ProductDefinition& definition : definitions_) {
    Product product;
    product.definition = definition;
    product.storeSpecificId = definition.StoreSpecificId(STORE_NAME);
    product.title = definition.id;
    if (catalogue) {
      for (const StoreCatalogue::Pack& pack : catalogue->packs) {
        if (pack.id == definition.id) {
          product.title = pack.title;
          product.price = pack.price;
          product.availableToPurchase = true;
          anyForSale = true;
        }
      }
    }
    products_.push_back(std::move(product));
  }
  // Without a listener `initialized_` stays false, and a later BeginInitialize starts over.
  if (!listener) {
    return;
  }
  if (!ledgerOpen) {
    listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
    return;
  }
  if (!anyForSale) {
    listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
    return;
  }
  // Set before the callback, so a purchase started inside OnInitialized is not refused as
  // unavailable.
  initialized_ = true;
  listener->OnInitialized(*this, *this);
  // Purchases charged but never reported complete come again, as a device store's do.
  std::vector<ReceiptLedger::Receipt> unfinished;
  // The pending receipts are copied out first, because delivering one can change the ledger while
  // it is being walked.
  for (const ReceiptLedger::Receipt& receipt : ledger_.Receipts()) {
    if (receipt.state == ReceiptLedger::State::Pending) {
      unfinished.push_back(receipt);
    }
  }
  for (const ReceiptLedger::Receipt& receipt : unfinished) {
    Deliver(receipt.transaction, receipt.product);
  }
}

const Product* LocalStore::Purchasing() const {
  return purchasing_.empty() ? nullptr : WithID(purchasing_);
}

bool LocalStore::SheetShowing() const {
  return sheet_ && sheet_->gameObject()->ActiveSelf();
}

// A receipt that is still pending counts too, so a new purchase has to wait until the game has
// confirmed the earlier one.
bool LocalStore::PurchaseInProgress() const {
  return !purchasing_.empty() || ledger_.PendingCount() > 0;
}

void LocalStore::InitiatePurchase(const Product& product) {
  if (dead_) {
    return;
  }
  if (!initialized_) {
    Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  if (PurchaseInProgress()) {
    Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  // Availability, title and price come from the store's own entry; the caller's product only
  // supplies the id.
  const Product* known = WithID(product.definition.id);
  if (!known || !known->availableToPurchase) {
    Fail(product, PurchaseFailureReason::ProductUnavailable);
    return;
  }
  // The sheet is made on the first purchase, kept under the store's object and reused afterwards.
  if (!sheet_) {
    GameObject* made = world().Instantiate(SHEET_TEMPLATE);
    if (made) {
      made->SetParent(gameObject(), false);
      sheet_.Reset(made->GetComponent<StoreSheet>());
    }
  }
  StoreSheet* sheet = sheet_.Get();
  if (!sheet) {
    Log::Error(std::string("the store's confirmation sheet (template ") + SHEET_TEMPLATE +
               ") is missing");
    Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    return;
  }
  purchasing_ = known->definition.id;
  sheet->ShowConfirmation(*known);
  sheet->gameObject()->SetActive(true);
  Wait(Step::Confirming, 0);
}

void LocalStore::OnSheetBuy() {
  // Answers count only while the sheet is asking, so a second tap on Buy cannot restart the
  // countdown.
  if (step_ != Step::Confirming) {
    return;
  }
  if (StoreSheet* sheet = sheet_.Get()) {
    sheet->ShowCharging();
  }
  Wait(Step::Charging, Settings().purchaseFrames);
}

void LocalStore::OnSheetCancel() {
  if (step_ != Step::Confirming) {
    return;
  }
  CloseSheet();
  // `purchasing_` stays set until Update reports the cancellation; a purchase tried in between
  // fails as ExistingPurchasePending.
  Wait(Step::Cancelling, Settings().cancelFrames);
}

void LocalStore::FinishCharge() {
  const Product* product = WithID(purchasing_);
  // The id is copied because `purchasing_` is cleared before the outcome is reported, which lets
  // the listener start the next purchase at once.
  const std::string productId = purchasing_;
  purchasing_.clear();
  CloseSheet();
  if (!product) {
    return;
  }
  if (Settings().declinePayments) {
    Fail(*product, PurchaseFailureReason::PaymentDeclined);
    return;
  }
  const std::string transaction = NewTransactionId();
  // Nothing is charged unless the ledger holds the receipt first.
  if (!ledger_.AddPending(transaction, productId)) {
    Fail(*product, PurchaseFailureReason::Unknown);
    return;
  }
  Deliver(transaction, productId);
}

void LocalStore::Deliver(const std::string& transaction, const std::string& productId) {
  StoreListener* listener = Listener();
  if (!listener) {
    return;  // stays pending for the next start
  }
  PurchaseEventArgs args;
  args.transactionID = transaction;
  if (const Product* product = WithID(productId)) {
    args.purchasedProduct = *product;
  } else {
    // A pack since taken off the catalogue: the game still hears of it.
    args.purchasedProduct.definition.id = productId;
    args.purchasedProduct.storeSpecificId = productId;
    args.purchasedProduct.title = productId;
  }
  // With another answer the receipt stays pending until the game calls ConfirmPendingPurchase
  // itself or the next start delivers it again.
  if (listener->ProcessPurchase(args) != PurchaseProcessingResult::Complete) {
    return;
  }
  if (crashHook_ && crashHook_()) {
    dead_ = true;
    return;
  }
  ConfirmPendingPurchase(transaction);
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionID) {
  // After a simulated crash the receipt must stay pending, so that the next start finds it.
  if (!dead_) {
    ledger_.MarkComplete(transactionID);
  }
}

void LocalStore::Fail(const Product& product, PurchaseFailureReason reason) {
  if (StoreListener* listener = Listener()) {
    listener->OnPurchaseFailed(product, reason);
  }
}

void LocalStore::CloseSheet() {
  if (StoreSheet* sheet = sheet_.Get()) {
    sheet->gameObject()->SetActive(false);
  }
}
