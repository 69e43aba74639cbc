#pragma once

#include "engine/Drawable.h"
#include "engine/Object.h"

// The looks of a boss level's hazards: the ball-throwing machine, the two towers, the flower
// and the shots they throw. Each reads its animator or skeleton for its motion and turns its
// eyes toward the cannon.

// The ball thrower: a riveted machine with a glass hopper of the balls it throws, a chute
// that glows as it winds up, and a kick upward when a ball leaves.
class ThrowerView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// A tower on a stone foot with a turret that points its muzzle along the throw line: a brick
// tower with a flame crown (fire) or a frosted one with ice crystals (ice).
class TowerView : public Drawable {
 public:
  enum class Kind { Fire, Ice };
  explicit TowerView(Kind kind) : kind(kind) {}
  Kind kind;
  void Draw(Canvas& canvas) override;
};

// The flower: a creature on a stem whose petals sway at rest and fling open with a shout as
// it releases a shot ("ban").
class FlowerView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// A shot in flight with a fading trail of where it has been (kept by its ShotTrail).
class ShotView : public Drawable {
 public:
  enum class Kind { Fire, Ice, FallingFlower, HomingFlower };
  explicit ShotView(Kind kind);
  Kind kind;
  void Draw(Canvas& canvas) override;

 private:
  void DrawTrail(Canvas& canvas, float fade) const;
  void DrawFlowerShot(Canvas& canvas, bool armed) const;
};
