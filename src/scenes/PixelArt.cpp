/*
 * Tools for painting images in code: blending into a pixel buffer, converting colours between sRGB
 * and linear light, repeatable noise, and distances to simple shapes. The shape distances are
 * negative inside and positive outside, except for the segment, which has no inside. The noise
 * builds up in layers, from a hash to smooth value noise to a sum of octaves, and the same input
 * and seed give the same result.
 */
#include "scenes/PixelArt.h"

#include <algorithm>
#include <cmath>

// Blends a colour over the pixel, with colours stored not multiplied by alpha, hence the division
// by the new alpha. White at half strength over opaque black gives 0.5 grey, still opaque. Points
// outside the image are ignored, so shapes may run over its edge.
void PixelArt::Over(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  const float a = Saturate(c.a * coverage);
  if (a <= 0) {
    return;
  }
  Color& d = At(x, y);
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) {
    return;
  }
  const float keep = d.a * (1 - a);
  d = {(c.r * a + d.r * keep) / outA, (c.g * a + d.g * keep) / outA, (c.b * a + d.b * keep) / outA,
       outA};
}

std::vector<std::uint32_t> PixelArt::ToRgba() const {
  std::vector<std::uint32_t> out;
  out.reserve(pixels_.size());
  for (const Color& c : pixels_) {
    // Red goes in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF.
    out.push_back(ToByte(c.r) << 24 | ToByte(c.g) << 16 | ToByte(c.b) << 8 | ToByte(c.a));
  }
  return out;
}

float ToLinear(float srgb) {
  return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float linear) {
  linear = Saturate(linear);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

Color ToLinear(Color c) {
  return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a};
}
Color ToSrgb(Color c) {
  return {ToSrgb(c.r), ToSrgb(c.g), ToSrgb(c.b), c.a};
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return float(h >> 8) / float(1u << 24);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
  const float fx = FastFloor(x), fy = FastFloor(y);
  // Going through a signed integer lets negative cells wrap round, so cell -1 plus one is cell 0
  // and the noise has no seam there.
  const auto ix = std::uint32_t(std::int32_t(fx)), iy = std::uint32_t(std::int32_t(fy));
  const float tx = x - fx, ty = y - fy;
  // These weights are flat at both ends of a cell, so no creases show along the cell borders.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
  const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float FractalNoise(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0, amplitude = 1, frequency = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x * frequency, y * frequency, seed + std::uint32_t(i) * 101u) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    frequency *= 2;
  }
  // Dividing by the summed weights, 1.75 for three octaves, keeps the result in the range of a
  // single layer. At least one octave is required.
  return sum / weight;
}

float SdCircle(float x, float y, float r) {
  return std::sqrt(x * x + y * y) - r;
}

float SdBox(float x, float y, float halfW, float halfH) {
  const float dx = std::fabs(x) - halfW, dy = std::fabs(y) - halfH;
  // The first term measures outside the box, the second inside. For half sizes 10 and 5, the point
  // (13, 9) gives 5 and the centre gives -5.
  return Length2D(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // The tiny minimum covers a segment whose ends coincide; the result is then the distance to that
  // point.
  const float t = Saturate((px * dx + py * dy) / std::max(dx * dx + dy * dy, 1e-9f));
  return Length2D(px - dx * t, py - dy * t);
}

float SdRegularPolygon(float x, float y, int sides, float r) {
  // Fold the point into one sector and measure against that sector's edge; edges face
  // half a sector away from the corners.
  const float sector = 6.2831853f / float(sides);
  float angle = std::atan2(x, y);  // 0 straight up
  // Ten full turns are added first because fmod keeps the sign of a negative angle.
  angle = std::fmod(angle + 62.831853f, sector) - sector * 0.5f;
  const float length = Length2D(x, y);
  const float apothem = r * std::cos(sector * 0.5f);
  return length * std::cos(angle) - apothem;
}

float SdStar(float x, float y, int points, float r, float inner) {
  // Distance to the star outline, sign by the even-odd test of its polygon.
  const int corners = points * 2;
  float best = 1e9f;
  bool inside = false;
  float px = 0, py = r;
  for (int i = 1; i <= corners; ++i) {
    const float a = float(i) / float(corners) * 6.2831853f;
    const float radius = (i % 2 == 0) ? r : r * inner;
    const float qx = std::sin(a) * radius, qy = std::cos(a) * radius;
    best = std::min(best, SdSegment(x, y, px, py, qx, qy));
    // The first test passes only when the edge's ends lie on different sides of y, so qy - py
    // cannot be zero in the division.
    if ((py > y) != (qy > y) && x < (qx - px) * (y - py) / (qy - py) + px) {
      inside = !inside;
    }
    px = qx;
    py = qy;
  }
  return inside ? -best : best;
}
