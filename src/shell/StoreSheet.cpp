/*
 * Switches the confirmation sheet between choosing and charging, and passes its presses to
 * LocalStore. References that are not set are skipped, and the sheet itself keeps no record of the
 * purchase.
 */
#include "shell/StoreSheet.h"

#include "shell/LocalStore.h"
#include "shell/Sound.h"
#include "shell/Store.h"
#include "shell/UiText.h"

void StoreSheet::ShowConfirmation(const Product& product) {
  if (UiText* text = title.Get()) {
    text->text = product.title;
  }
  if (UiText* text = price.Get()) {
    text->text = product.price;
  }
  // Undoes an earlier ShowCharging, so the sheet can serve the next purchase.
  if (UiText* text = status.Get()) {
    text->gameObject()->SetActive(false);
  }
  if (GameObject* buttons = choice.Get()) {
    buttons->SetActive(true);
  }
}

// Hiding the buttons leaves no second Buy or late Cancel to press.
void StoreSheet::ShowCharging() {
  if (GameObject* buttons = choice.Get()) {
    buttons->SetActive(false);
  }
  if (UiText* text = status.Get()) {
    text->gameObject()->SetActive(true);
  }
}

void StoreSheet::OnBuyClick() {
  Sound::PlayButtonIfPresent();
  if (LocalStore* store = LocalStore::instance.Get()) {
    store->OnSheetBuy();
  }
}

void StoreSheet::OnCancelClick() {
  Sound::PlayButtonIfPresent();
  if (LocalStore* store = LocalStore::instance.Get()) {
    store->OnSheetCancel();
  }
}
