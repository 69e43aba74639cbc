#pragma once

#include "chain/Sphere.h"
#include "engine/Animator.h"

// The ball that closes a wave: it does not spin but turns to face along the path, and its two
// wheels roll forward or backward at a pace that follows its speed.
class Pusher : public Sphere {
 public:
  // The wheel animators of the children "Wheel1" and "Wheel2".
  Ref<Animator> anim1, anim2;

  void Awake() override;
  // Wheels roll at (0 while paused, else speed) / the path's default speed.
  void Update() override;
  // Fires "forward" or "backward" on both wheels.
  void OnDirectionChanged() override;
  // Faces way point pathIndex + 1.
  void UpdateRotation(float s) override;
};
