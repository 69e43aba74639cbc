#pragma once

#include "bosses/WalkPoints.h"
#include "engine/Math.h"
#include "engine/Object.h"

// Something of the scene that shuttles between two or three points for as long as it exists.
class MovingPlatform : public Behaviour {
 public:
  WalkPoints points;
  float speed = 1;
  Vec3 startPos;
  Vec3 nextPos;

  void Start() override;
  void Update() override;
};
