#pragma once

#include <string>

#include "engine/Instance.h"
#include "engine/Object.h"

// The scene's rocket registry: it counts block-character kills in cycles, and each completed
// cycle launches a rocket from the cannon at the boss.
class RocketManager : public Behaviour {
 public:
  static inline ::Instance<RocketManager> Instance;

  int counterBlockCharKill = 5;
  std::string Rocket;  // the rocket template
  int killBlockCharCounter = 0;

  void Awake() override;
  // One more block character down; the count starts again at 0 on reaching the cycle, and a
  // rocket goes out then.
  void KillBlockChar();
  // A rocket from the cannon at the boss target; none without a boss or a cannon.
  GameObject* LaunchRocket();
};
