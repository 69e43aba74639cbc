#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

// The volume around the board: a shot that leaves it has missed and goes.
class Bound : public Behaviour {
 public:
  // The visible board is 10.8 × 19.2; the bound, centred on it, reaches a little beyond so a
  // shot has wholly left the screen before it goes.
  static constexpr Vec3 HALF_SIZE{5.9f, 10.1f, 0};

  void OnTriggerExit(GameObject& other) override;
};
