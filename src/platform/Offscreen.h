#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

class ImageStore;
class World;

// One frame drawn off screen: straight-alpha 0xRRGGBBAA pixels, row 0 at the top.
struct OffscreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;

  std::uint32_t At(int x, int y) const { return rgba[std::size_t(y) * std::size_t(width) + x]; }
};

// Draws the world as it stands with SDL's software renderer on a surface: no window and no
// video driver are needed, so it works headless and after a windowed run. The cameras fit
// world.screenWidth/Height, so give the world the same size (and step it once) before
// drawing a screenshot of another shape. The art comes from `images`, shared with any other
// canvas drawing the same world. False with a message when SDL refuses.
bool RenderOffscreen(World& world, ImageStore& images, int width, int height, OffscreenImage& out,
                     std::string* error = nullptr);
// The same frame written as a PNG file; `backdrop`, when given, replaces the renderer's (a
// clear one leaves what nothing covers transparent).
bool RenderToPng(World& world, ImageStore& images, int width, int height, const std::string& path,
                 std::string* error = nullptr, std::optional<Color> backdrop = std::nullopt);
