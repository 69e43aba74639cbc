#pragma once

#include "chain/ContentLimits.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The volume around the board: a shot that leaves it has missed and goes.
class Bound : public Behaviour {
 public:
  // The visible board is 10.8 × 19.2; the bound, centred on it, reaches a little beyond so a
  // shot has wholly left the screen before it goes.
  static constexpr Vec3 HALF_SIZE{BOARD_HALF_WIDTH, BOARD_HALF_HEIGHT, 0};

  void OnTriggerExit(GameObject& other) override;
};
