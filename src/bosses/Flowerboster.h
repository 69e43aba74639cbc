#pragma once

#include "bosses/FlowerShot.h"
#include "engine/Instance.h"

// The falling flower shot: it drifts down at the current flower's velocity, coming toward the
// viewer, until its marker `vitridung` is at or below the flower's `dixuong`; there it stops
// dead, flattens to z 0 and is armed.
class Flowerboster : public FlowerShot {
 public:
  static inline Instance<Flowerboster> instance;
  // Speed toward the viewer while falling.
  static constexpr float FALL_Z_SPEED = -1.5f;
  // A shot that falls this far below the board without settling is gone.
  static constexpr float LOST_BELOW = -12;

  // The marker whose height decides when it settles; the shot itself when unset.
  Ref<GameObject> vitridung;
  // State: the velocity it moves at this frame (its body's).
  Vec3 velocity;

  void Awake() override;
  void Update() override;

 protected:
  void Publish(bool armed) const override;
  bool IsCurrent() const override { return instance.Get() == this; }
};
