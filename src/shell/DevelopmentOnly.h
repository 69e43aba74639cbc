#pragma once

#include "engine/Object.h"

// A development aid placed in a scene: when it starts it forces the balance, the unlocked
// level or a wiped store, so a build can be tried from any point of progress.
class DevelopmentOnly : public Behaviour {
 public:
  bool setRuby = false;
  int ruby = 0;
  bool setUnlockLevel = false;
  int unlockLevel = 1;
  bool clearAllPrefs = false;

  void Start() override;
};
