#include "session/BoosterNumber.h"

#include <string>

#include "shell/CorvaneUtils.h"
#include "shell/UiText.h"

BoosterNumber::~BoosterNumber() {
  // A world torn down tells no object it is destroyed; the class-wide notice must let go.
  Unsubscribe();
}

void BoosterNumber::Start() {
  if (!text) {
    text.Reset(gameObject()->GetComponent<UiText>());
  }
  subscription_ = Corvane::Utils::onBoosterNumberChanged.Subscribe(
      [this](int changedID) { OnBoosterNumberChanged(changedID); });
  UpdateUI();
}

void BoosterNumber::OnDestroy() {
  Unsubscribe();
}

void BoosterNumber::Unsubscribe() {
  if (subscription_ != 0) {
    Corvane::Utils::onBoosterNumberChanged.Unsubscribe(subscription_);
    subscription_ = 0;
  }
}

void BoosterNumber::UpdateUI() {
  if (UiText* label = text.Get()) {
    label->text = std::to_string(Corvane::Utils::GetBoosterNumber(int(boosterID)));
  }
}

void BoosterNumber::OnBoosterNumberChanged(int changedID) {
  if (changedID == int(boosterID)) {
    UpdateUI();
  }
}
