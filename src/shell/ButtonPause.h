#pragma once

#include "engine/Object.h"

// The play screen's pause button: a click on its pointer target clicks and opens the pause
// dialog over whatever is showing.
class ButtonPause : public Behaviour {
 public:
  void Awake() override;
  void OnClick();
};
