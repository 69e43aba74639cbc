#pragma once

#include <vector>

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SwitchButtons.h"

// The looks of the home and map scenes, drawn in interface space like the rest of the kit.

// A scene's backdrop: an opaque vertical gradient over the whole screen, drawn as unblended
// bands (blending or stretching a full-screen image costs many milliseconds with the
// software renderer).
class Backdrop : public Drawable {
 public:
  Backdrop(Color top, Color bottom);

  Color top, bottom;

  void Draw(Canvas& canvas) override;
};

// The home scene's emblem: a groove winding across the screen with a chain of glossy balls of
// every colour rolling slowly along it.
class ChainEmblem : public Drawable {
 public:
  ChainEmblem();

  float width = 980;     // interface units across
  float amplitude = 70;  // height of the wave
  float ballRadius = 52;
  int balls = 9;
  float speed = 40;  // interface units per second along the groove

  void Draw(Canvas& canvas) override;
};

// The map's road: a wide winding path through given points (interface units, relative to the
// object), drawn only where it is on screen.
class MapRoad : public Drawable {
 public:
  MapRoad();

  std::vector<Vec3> points;
  float width = 120;

  void Draw(Canvas& canvas) override;
};

// Trees and stones scattered beside the map's road, drawn only where they are on screen.
class MapScenery : public Drawable {
 public:
  MapScenery();

  struct Tree {
    Vec3 at;  // interface units, relative to the object
    float radius = 50;
  };
  std::vector<Tree> trees;

  void Draw(Canvas& canvas) override;
};

// A padlock: the look of a locked level.
class UiLock : public Drawable {
 public:
  UiLock();

  float size = 40;

  void Draw(Canvas& canvas) override;
};

// The mark of the level to play next: a ring that keeps spreading out and a pointer bobbing
// above the button.
class NextLevelLook : public Drawable {
 public:
  NextLevelLook();

  float radius = 70;

  void Draw(Canvas& canvas) override;
};

// The screen shake after big explosions on or off ("screen_shake").
class ButtonShakeToggle : public SwitchButton {
 protected:
  bool IsOn() const override;
  void Apply(bool on) override;
};

// The colour-blind symbols on or off ("colour_symbols").
class ButtonSymbolsToggle : public SwitchButton {
 public:
  static constexpr const char* COLOR_SYMBOLS_KEY = "colour_symbols";

 protected:
  bool IsOn() const override;
  void Apply(bool on) override;
};
