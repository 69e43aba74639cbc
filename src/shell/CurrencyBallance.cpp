/*
 * Writes the stored balance between prefix and suffix into a label, once at the start and again on
 * each balance event. Without a label, an update does nothing.
 */
#include "shell/CurrencyBallance.h"

#include <string>

#include "shell/CurrencyController.h"
#include "shell/UiText.h"

void CurrencyBallance::Start() {
  if (!label) {
    label.Reset(gameObject()->GetComponent<UiText>());
  }
  UpdateBalance();
  CurrencyController::onBalanceChanged.Subscribe(*this, [this] { UpdateBalance(); });
}

void CurrencyBallance::UpdateBalance() {
  if (UiText* text = label.Get()) {
    text->text = prefix + std::to_string(CurrencyController::GetBalance()) + suffix;
  }
}
