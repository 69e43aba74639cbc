#pragma once

#include "engine/Object.h"

// Base of the game's buttons: a click on the pointer target of the button's object plays the
// button sound and then the button's own action.
class MyButton : public Behaviour {
 public:
  // Hooks OnClick to the pointer target on the same object.
  void Start() override;
  // Plays the click; derived buttons call it first, then act.
  virtual void OnClick();
};
