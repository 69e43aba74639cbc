#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

// Keeps its object's upward axis pointed at the level's boss (a point `offset` from it), as a
// lookout on the scenery watches the fight.
class LootAtBoss : public Behaviour {
 public:
  Vec3 offset{0, 0.5f, 0};

  void Update() override;
  // The turn about z, in degrees, that points the upward axis from `from` at `target`.
  static float AngleTowards(const Vec3& from, const Vec3& target);
};
