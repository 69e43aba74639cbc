#pragma once

#include "bosses/WalkPoints.h"
#include "engine/Math.h"
#include "engine/Object.h"

class SkeletonAnimation;

// A creature of the boss levels that walks a cycle of two or three points without stopping,
// facing its way: mirrored on the way back.
class MovingEme : public Behaviour {
 public:
  WalkPoints points;
  float speed = 1;
  Vec3 startPos;
  // On a three-point cycle, mirror the creature when it leaves pos2.
  bool Flix_Pos2 = false;
  Vec3 nextPos;

  void Start() override;
  void Update() override;

 private:
  Ref<SkeletonAnimation> skeletonAnimation_;
};
