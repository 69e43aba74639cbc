#pragma once

#include "engine/Object.h"

// One hit area of Boss1plus: a shot that reaches it strikes the boss.
class Boss1Plus_hit : public Behaviour {
 public:
  void OnTriggerEnter(GameObject& other) override;
};
