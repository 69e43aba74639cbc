/*
 * Sells boosters for rubies, hands ruby pack purchases to the store, and decides what follows when
 * the shop closes. The buyrubi flag carries that decision: Open clears it, OpenForSecondChance
 * sets it, and DongShop reads it to choose between bringing the offer back and resuming play. Both
 * openers write the flag before ShowOnTab puts the dialog up.
 */
#include "session/ShopDialog.h"

#include "chain/GameState.h"
#include "session/PauseDialog.h"
#include "shell/CorvaneUtils.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/PlainFlags.h"
#include "shell/PurchaseLink.h"
#include "shell/Sound.h"
#include "shell/TabBehaviour.h"
#include "shell/Toast.h"

namespace {

void ShowToast(const char* message) {
  if (Toast* toast = Toast::instance.Get()) {
    toast->ShowMessage(message, ShopDialog::TOAST_SECONDS);
  }
}

}  // namespace

void ShopDialog::Start() {
  Dialog::Start();
  PauseDialog::PauseGameSoon(*this);
}

void ShopDialog::OnBackKey() {
  DongShop();
}

void ShopDialog::OnBuyBoosterClick(int boosterID) {
  Sound::PlayButtonIfPresent();
  // The table has five entries, so ids 0 to 4 pass; any other leaves before rubies are spent or
  // the table is read.
  if (boosterID < 0 || boosterID >= int(BOOSTER_NUMBERS.size())) {
    return;
  }
  // The price is taken first, so a refused debit can never leave a free booster behind.
  if (!CurrencyController::DebitBalance(BOOSTER_PRICE)) {
    ShowToast("Not enough rubies, please buy more.");
    SetTab(RUBY_TAB);
    return;
  }
  // Id 1, for example, costs 10 rubies and grants 3 boosters.
  Corvane::Utils::ChangeBoosterNumber(boosterID, BOOSTER_NUMBERS[std::size_t(boosterID)]);
  ShowToast("Succesful");
}

void ShopDialog::BuyProduct(int index) {
  Sound::PlayButtonIfPresent();
  if (PurchaseLink* store = PurchaseLink::instance.Get()) {
    store->BuyProduct(index);
  } else {
    ShowToast("The store is not available.");
  }
}

void ShopDialog::DongShop() {
  Sound::PlayButtonIfPresent();
  if (PlainFlags::GetBuyrubi() == PlainFlags::FROM_SECOND_CHANCE) {
    DialogController* manager = DialogController::instance.Get();
    if (Dialog* offer = manager ? manager->GetDialog(DialogType::PromoteQuit) : nullptr) {
      manager->ShowDialog(offer, DialogShow::REPLACE_CURRENT);
      PlainFlags::SetBuyrubi(0);
      return;
    }
    // The offer could not be found, so the flag is dropped and the shop closes like an ordinary
    // one.
    PlainFlags::SetBuyrubi(0);
  }
  Close();
  // Lifts the freeze that Start asked for; the way back to the offer returns earlier and leaves
  // pauseGame as it was.
  GameState::pauseGame = false;
}

void ShopDialog::SetTab(int index) {
  if (TabBehaviour* control = tabs.Get()) {
    control->SetCurrentTab(index);
  }
}

void ShopDialog::Open(int tab) {
  // A shop opened here is not the second chance's, whatever an earlier one left in the flag
  // (a second-chance shop that the pause menu replaced, say).
  PlainFlags::SetBuyrubi(0);
  ShowOnTab(tab);
}

void ShopDialog::OpenForSecondChance() {
  PlainFlags::SetBuyrubi(PlainFlags::FROM_SECOND_CHANCE);
  ShowOnTab(RUBY_TAB);
}

void ShopDialog::ShowOnTab(int tab) {
  DialogController* manager = DialogController::instance.Get();
  if (!manager) {
    return;
  }
  auto* shop = dynamic_cast<ShopDialog*>(manager->GetDialog(DialogType::Shop));
  if (shop) {
    shop->SetTab(tab);
  }
  manager->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
}
