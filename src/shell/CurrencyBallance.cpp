#include "shell/CurrencyBallance.h"

#include <string>

#include "shell/CurrencyController.h"
#include "shell/UiText.h"

void CurrencyBallance::Start() {
  if (!label) {
    label.Reset(gameObject()->GetComponent<UiText>());
  }
  UpdateBalance();
  subscription_ = CurrencyController::onBalanceChanged.Subscribe([this] { UpdateBalance(); });
}

void CurrencyBallance::OnDestroy() {
  CurrencyController::onBalanceChanged.Unsubscribe(subscription_);
}

void CurrencyBallance::UpdateBalance() {
  if (UiText* text = label.Get()) {
    text->text = std::to_string(CurrencyController::GetBalance());
  }
}
