#pragma once

#include <functional>

#include "engine/Object.h"

// An on/off switch: a click on its object's pointer target flips it and tells the listener.
class UiToggle : public Behaviour {
 public:
  bool isOn = true;
  std::function<void(bool)> onValueChanged;

  // Hooks the click of the PointerTarget on the same object.
  void Awake() override;

  // Changes the value and tells the listener when it changed.
  void SetIsOn(bool on);
  // Changes the value without telling anyone (setting it from the stored state).
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
};
