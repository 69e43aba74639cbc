/*
 * Reads the stored count once at start, then again whenever the change event names this booster.
 */
#include "session/BoosterNumber.h"

#include <string>

#include "shell/CorvaneUtils.h"
#include "shell/UiText.h"

void BoosterNumber::Start() {
  if (!text) {
    text.Reset(gameObject()->GetComponent<UiText>());
  }
  Corvane::Utils::onBoosterNumberChanged.Subscribe(
      *this, [this](int changedID) { OnBoosterNumberChanged(changedID); });
  // The event tells only of later changes, so the count already stored is written here.
  UpdateUI();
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
