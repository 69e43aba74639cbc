#pragma once

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The configurable boss and the block character, drawn from the creature kit: each style is
// its own creature. The pose (bob, wind-up, recoil, hurt, flash, death, morph) comes from the
// object's animator and renderer.
class BossCreatureView : public Drawable {
 public:
  enum class Style {
    Gloomcap,  // the first form: a horned plum blob with stubby arms
    Tyrant,    // the second form: a crimson three-eyed brute with a crown of spikes
    Block,     // the block character: a mossy stone cube
  };
  explicit BossCreatureView(Style style) : style(style) {}
  Style style;
  float size = 0.75f;  // half the body's width

  void Draw(Canvas& canvas) override;
};

// The halo of a living block character: a slowly turning ring of light.
class HaloView : public Drawable {
 public:
  HaloView() { sortOffset = 0.2f; }
  float radius = 0.7f;
  void Draw(Canvas& canvas) override;
};

// A boss's projectile: a glowing orb coloured by what it does to balls, with a fading trail
// along its flight.
class BulletView : public Drawable {
 public:
  float radius = 0.2f;
  void Draw(Canvas& canvas) override;
};

// A homing rocket with its flame and smoke trail.
class RocketView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// The cage of bars around a frozen boss, shrinking in as it closes.
class CageView : public Drawable {
 public:
  CageView() { sortOffset = -1.5f; }
  float radius = 1.0f;
  float born = 0;  // game time the cage was made
  void Draw(Canvas& canvas) override;
};

// The warning before a boss comes: "BOSS!" pulsing in red over the board, then fading.
class BossIntroView : public Drawable {
 public:
  BossIntroView() { sortOffset = -5; }
  float seconds = 4.3f;  // until the boss comes
  float born = 0;        // game time the warning was made
  void Draw(Canvas& canvas) override;
};
