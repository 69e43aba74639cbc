#pragma once

#include "engine/Drawable.h"

// The looks of the boss levels' scenery. Each draws its own object where it stands.

// A round beetle on six legs; its walk animation moves the legs and flipX turns it about.
class BeetleView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// A floating lily pad with its notch and veins, rocking a little on the water.
class LilyPadView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// A little frog, drawn at its object's scale.
class FrogView : public Drawable {
 public:
  FrogView() { sortOffset = -0.02f; }
  void Draw(Canvas& canvas) override;
};

// The carved ring on the ground where a stone gate rises.
class GateBaseView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// The standing stone of a gate, shown while its object is.
class GateStoneView : public Drawable {
 public:
  GateStoneView() { sortOffset = -0.05f; }
  void Draw(Canvas& canvas) override;
};

// A wooden post that holds a spyglass.
class LookoutPostView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};

// A brass spyglass along its object's upward axis.
class SpyglassView : public Drawable {
 public:
  SpyglassView() { sortOffset = -0.05f; }
  void Draw(Canvas& canvas) override;
};

// A small pennant hanging from its object, upright.
class PennantView : public Drawable {
 public:
  PennantView() { sortOffset = -0.1f; }
  void Draw(Canvas& canvas) override;
};
