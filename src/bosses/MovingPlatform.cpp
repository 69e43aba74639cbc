/*
 * Moves its object towards nextPos each frame, taking the following stop from WalkPoints on
 * arrival.
 */
#include "bosses/MovingPlatform.h"

#include "engine/World.h"

void MovingPlatform::Start() {
  // The first leg leads to startPos from wherever the object was placed.
  nextPos = startPos;
}

void MovingPlatform::Update() {
  GameObject& self = *gameObject();
  if (WalkPoints::Reached(self.Position(), nextPos)) {
    nextPos = points.After(nextPos);
  }
  self.SetPosition(MoveTowards(self.Position(), nextPos, speed * world().DeltaTime()));
}
