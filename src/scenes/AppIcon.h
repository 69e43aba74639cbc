#pragma once

#include "engine/Drawable.h"

// The game's icon: a chain of glossy balls curling into the hole on a dark rounded tile, drawn
// with the same art as the play scene. It fills a square view of the main camera's height.
class AppIcon : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};
