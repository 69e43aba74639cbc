#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

// A small image in floating point for painting the game's art once at start-up: straight
// alpha, sRGB colour values, row 0 at the top. Shading maths happens in linear light (see
// ToLinear), blending in "over" order.
class PixelArt {
 public:
  PixelArt(int width, int height)
      : width_(width), height_(height), pixels_(Size(), Color(0, 0, 0, 0)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  Color& At(int x, int y) { return pixels_[std::size_t(y) * std::size_t(width_) + x]; }
  const Color& At(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(width_) + x]; }
  // Paints `c` over the pixel, its alpha scaled by `coverage`.
  void Over(int x, int y, Color c, float coverage = 1);

  // Packed 0xRRGGBBAA, as Canvas::CreateImage takes them.
  std::vector<std::uint32_t> ToRgba() const;

 private:
  std::size_t Size() const { return std::size_t(width_) * std::size_t(height_); }
  int width_, height_;
  std::vector<Color> pixels_;
};

// ---- painting helpers ------------------------------------------------------------------------

constexpr float Saturate(float v) {
  return Clamp01(v);
}
constexpr float SmoothStep(float edge0, float edge1, float x) {
  const float t = Saturate((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
float ToLinear(float srgb);
float ToSrgb(float linear);
Color ToLinear(Color c);
Color ToSrgb(Color c);
constexpr Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
// Scales the colour, not its alpha.
constexpr Color Scale(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a};
}
// Coverage of a shape edge at signed distance `d` (negative inside) for a pixel of `pixel`
// units: a one-pixel soft edge.
constexpr float EdgeCoverage(float d, float pixel) {
  return Saturate(0.5f - d / pixel);
}
// Rounds down; without SSE4.1 std::floor is a library call, too slow per pixel.
inline float FastFloor(float x) {
  const float truncated = float(int(x));
  return truncated > x ? truncated - 1 : truncated;
}
// Distance from the origin; std::hypot's care for huge values costs dearly per pixel.
inline float Length2D(float x, float y) {
  return std::sqrt(x * x + y * y);
}
// A channel in [0, 1] as a byte, rounded.
constexpr std::uint32_t ToByte(float v) {
  return std::uint32_t(Saturate(v) * 255 + 0.5f);
}
// Cheap smooth value noise in [0, 1] with a repeatable seed.
float ValueNoise(float x, float y, std::uint32_t seed);
// Fractal sum of value noise: `octaves` layers, each twice as fine and half as strong.
float FractalNoise(float x, float y, int octaves, std::uint32_t seed);
// A repeatable hash of integers in [0, 1).
float Hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// Signed distances (negative inside) of simple shapes centred at the origin.
float SdCircle(float x, float y, float r);
float SdBox(float x, float y, float halfW, float halfH);
float SdSegment(float x, float y, float ax, float ay, float bx, float by);
// A regular polygon with `sides` corners, one corner straight up, circumradius r.
float SdRegularPolygon(float x, float y, int sides, float r);
// A star with `points` tips: outer radius r, inner radius r × inner.
float SdStar(float x, float y, int points, float r, float inner);
