#pragma once

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

class ShotTrail;

// A boss projectile in flight, each kind in its own look, with a tail along the curve it has
// come (read from the object's ShotTrail): the violet flame of boss2Fire, the fireball of DanLua1,
// the ember of DanLua, the skull of daulau, the ice shard of danIce, the spark of danBoss, and the
// comet of the missile that an explosion sends to Boss2.
class BossShotView : public Drawable {
 public:
  enum class Look { VioletFlame, Fireball, Ember, Skull, IceShard, Spark, Missile };
  Look look = Look::Fireball;

  BossShotView() { sortOffset = -0.6f; }
  void Draw(Canvas& canvas) override;

 private:
  Ref<ShotTrail> trail_;
  bool lookedUp_ = false;
};
