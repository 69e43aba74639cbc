#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/ReceiptLedger.h"
#include "shell/Store.h"

class StoreSheet;

// The purchasing service of a build without a device store. It knows the packs of the store
// catalogue (content/store.json) with their titles and prices, asks the player on its own
// confirmation sheet, and answers after the catalogue's number of frames, so headless runs stay
// reproducible. No money changes hands. Every charged purchase is written to the receipt
// ledger in the data folder before the game hears of it, and stays pending there until the game
// reports it complete: a purchase whose processing was cut short by a crash is delivered again
// at the next start.
class LocalStore : public Behaviour,
                   public PurchasingService,
                   public StoreController,
                   public StoreExtensions {
 public:
  static inline Instance<LocalStore> instance;

  static constexpr const char* STORE_NAME = "LocalStore";
  // The template of the confirmation sheet (the look is the scenes').
  static constexpr const char* SHEET_TEMPLATE = "StoreSheet";

  void Awake() override;
  void Update() override;

  bool IsInitialized() const { return initialized_; }
  // The product on the confirmation sheet or being charged; none when no purchase is under way.
  const Product* Purchasing() const;
  bool SheetShowing() const;

  const std::vector<Product>& Products() const override { return products_; }
  void InitiatePurchase(const Product& product) override;
  void ConfirmPendingPurchase(const std::string& transactionID) override;
  bool PurchaseInProgress() const override;
  int PendingPurchases() const override { return ledger_.PendingCount(); }

  // The sheet's buttons.
  void OnSheetBuy();
  void OnSheetCancel();

  // Test seam: asked after the game has processed a purchase as complete and before the ledger
  // records that; true stops the store right there, as if the process had died.
  using CrashHook = std::function<bool()>;
  void SetCrashHookForTest(CrashHook hook) { crashHook_ = std::move(hook); }

 protected:
  void BeginInitialize(std::vector<ProductDefinition> definitions) override;

 private:
  enum class Step { Idle, Initialising, Confirming, Charging, Cancelling };

  void FinishInitialize();
  void FinishCharge();
  // Hands a charged purchase to the game and records its completion.
  void Deliver(const std::string& transaction, const std::string& productId);
  void Fail(const Product& product, PurchaseFailureReason reason);
  void CloseSheet();
  void Wait(Step step, int frames);

  std::vector<ProductDefinition> definitions_;
  std::vector<Product> products_;
  ReceiptLedger ledger_;
  bool initialized_ = false;
  Step step_ = Step::Idle;
  int framesLeft_ = 0;
  std::string purchasing_;  // product id of the purchase under way
  Ref<StoreSheet> sheet_;
  CrashHook crashHook_;
  bool dead_ = false;
};
