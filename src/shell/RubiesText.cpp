/*
 * Writes the balance once on waking and again on each change event; without a UiText on the object
 * nothing happens.
 */
#include "shell/RubiesText.h"

#include <string>

#include "shell/CurrencyController.h"
#include "shell/UiText.h"

void RubiesText::Awake() {
  Show();
  CurrencyController::onBalanceChanged.Subscribe(*this, [this] { Show(); });
}

void RubiesText::Show() const {
  if (auto* text = gameObject()->GetComponent<UiText>()) {
    text->text = std::to_string(CurrencyController::GetBalance());
  }
}
