#pragma once

#include "engine/Object.h"

// The volume around the board: a shot that leaves it has missed and goes.
class Bound : public Behaviour {
 public:
  void OnTriggerExit(GameObject& other) override;
};
