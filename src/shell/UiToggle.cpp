/*
 * Turns clicks into value changes and reports only real changes to the listener.
 */
#include "shell/UiToggle.h"

#include "engine/Input.h"

void UiToggle::Awake() {
  if (auto* target = gameObject()->GetComponent<PointerTarget>()) {
    // The handler holds a Ref instead of this, so a click after the toggle is gone does nothing.
    Ref<UiToggle> self(this);
    target->onClick.push_back([self] {
      if (self) {
        self->SetIsOn(!self->isOn);
      }
    });
  }
}

void UiToggle::SetIsOn(bool on) {
  if (on == isOn) {
    return;
  }
  isOn = on;
  if (onValueChanged) {
    onValueChanged(isOn);
  }
}
