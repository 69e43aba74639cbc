#include "shell/RubiesText.h"

#include <string>

#include "shell/CurrencyController.h"
#include "shell/UiText.h"

RubiesText::~RubiesText() {
  if (subscription_) {
    CurrencyController::onBalanceChanged.Unsubscribe(subscription_);
  }
}

void RubiesText::Awake() {
  Show();
  Ref<RubiesText> self(this);
  subscription_ = CurrencyController::onBalanceChanged.Subscribe([self] {
    if (self) {
      self->Show();
    }
  });
}

void RubiesText::Show() const {
  if (auto* text = gameObject()->GetComponent<UiText>()) {
    text->text = std::to_string(CurrencyController::GetBalance());
  }
}
