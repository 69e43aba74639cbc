#pragma once

#include <vector>

#include "engine/Math.h"

class Drawable;
class SdlCanvas;
class World;

// Draws one frame of a world: the backdrop (unless the board covers it), then every drawable in the
// world's drawing order, world space through the main camera and interface space (100 units per
// world unit) through the interface camera.
class Renderer {
 public:
  // Shows where nothing is drawn, outside the board and its cover bars.
  Color backdrop = Color::Rgb(0x0B0F14);

  void Draw(World& world, SdlCanvas& canvas, int pixelWidth, int pixelHeight);

 private:
  std::vector<Drawable*> drawables_;  // reused every frame
};
