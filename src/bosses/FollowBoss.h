#pragma once

#include "engine/Object.h"

// The cage around a frozen boss: it stays on the boss target for its time, then goes.
class FollowBoss : public Behaviour {
 public:
  void Init(float time);
  void Update() override;
};
