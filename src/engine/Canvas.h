#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ImageStore.h"
#include "engine/Math.h"

// What a back end draws with. Coordinates are in the units of the space being drawn (world
// units, or interface units at 100 per world unit); the back end maps them to pixels, y up.
// Images live in the store the canvas is handed, which outlives it.

enum class TextAlign { Left, Center, Right };

class Canvas {
 public:
  explicit Canvas(ImageStore& images) : images_(images) {}
  virtual ~Canvas() = default;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  ImageStore& Images() const { return images_; }
  // Creates an image in the store from straight-alpha pixels packed 0xRRGGBBAA, row 0 at the
  // top.
  ImageId CreateImage(int width, int height, std::vector<std::uint32_t> rgba) {
    return images_.Add(width, height, std::move(rgba));
  }
  // Frees an image that will not be drawn again (art made per level); its id may be reused.
  // A back end also drops its own copy.
  virtual void ReleaseImage(ImageId image) { images_.Release(image); }
  // Gets a repaintable image ready before it is first drawn: a back end with copies of its own
  // may paint that copy on helper threads meanwhile, and the first draw then waits for what is
  // left. Asked again in a frame that shows nothing (the screen fully faded out), it waits
  // there. Nothing happens for an image that holds its pixels.
  virtual void PrepareImage(ImageId image) { (void)image; }
  // Draws an image centred at `center` with the given size, turned `degrees` counter-clockwise,
  // multiplied by `tint`.
  virtual void DrawImage(ImageId image, Vec3 center, float width, float height, float degrees,
                         Color tint) = 0;
  virtual void FillCircle(Vec3 center, float radius, Color color) = 0;
  virtual void FillRect(Vec3 center, float width, float height, float degrees, Color color) = 0;
  // A thick polyline with round joins.
  virtual void DrawPolyline(const std::vector<Vec3>& points, float thickness, Color color) = 0;
  virtual void FillPolygon(const std::vector<Vec3>& points, Color color) = 0;
  // The same picture as FillPolygon, for a shape the caller covers at once with the convex
  // outline `cover` in an opaque colour (a panel over its shadow): a back end may leave out
  // the part the cover hides.
  virtual void FillPolygonUnder(const std::vector<Vec3>& points, const std::vector<Vec3>& cover,
                                Color color) {
    (void)cover;
    FillPolygon(points, color);
  }
  // Text with its baseline box centred vertically on `position`; `size` is the cap height in
  // the current units.
  virtual void DrawText(std::string_view text, Vec3 position, float size, Color color,
                        TextAlign align = TextAlign::Center) = 0;
  virtual float MeasureText(std::string_view text, float size) = 0;

  // The number of pixels per unit of the current space (for level-of-detail decisions).
  virtual float PixelsPerUnit() const = 0;

 private:
  ImageStore& images_;
};
