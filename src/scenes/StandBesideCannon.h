#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

// Keeps its object at a fixed offset from the cannon root, so a character placed beside the
// cannon stays there wherever the level puts the cannon or the rail takes it. It does not turn
// with a turning cannon.
class StandBesideCannon : public Behaviour {
 public:
  Vec3 offset;

  void LateUpdate() override;
};
