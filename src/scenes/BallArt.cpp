#include "scenes/BallArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "scenes/PixelArt.h"

namespace {

constexpr float PI = 3.14159265f;

// Light from the upper left, in front of the board (z toward the viewer is negative).
const Vec3 LIGHT = Vec3{-0.5f, 0.62f, -0.6f}.Normalized();
// A weaker bounce from the lower right, as off a bright board.
const Vec3 BOUNCE = Vec3{0.55f, -0.6f, -0.3f}.Normalized();
const Vec3 HALFWAY = (LIGHT + Vec3{0, 0, -1}).Normalized();

// One pixel of a ball image: its position on the unit disc and the sphere's normal there.
struct BallPixel {
  float u, v;      // -1 … 1, y up
  float radius;    // distance from the centre
  float coverage;  // of the disc's edge
  Vec3 normal;     // z toward the viewer negative
  float facing;    // -normal.z: 1 at the centre, 0 at the rim
};

// Calls `paint` for every pixel of a size × size ball image that the disc touches.
void ForBallPixels(int size, const std::function<void(int, int, const BallPixel&)>& paint) {
  const float pixel = 2.0f / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      BallPixel p;
      p.u = (float(x) + 0.5f) * pixel - 1;
      p.v = 1 - (float(y) + 0.5f) * pixel;
      p.radius = std::sqrt(p.u * p.u + p.v * p.v);
      p.coverage = EdgeCoverage(p.radius - (1 - pixel * 0.5f), pixel);
      if (p.coverage <= 0) {
        continue;
      }
      const float r = std::min(p.radius, 0.999f);
      const float u = p.u * r / std::max(p.radius, 1e-6f), v = p.v * r / std::max(p.radius, 1e-6f);
      p.facing = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
      p.normal = {u, v, -p.facing};
      paint(x, y, p);
    }
  }
}

// A glossy ball's body in the given surface colour (sRGB): soft wrap-around light, a coloured
// bounce from below and a darker rim that keeps touching balls apart.
Color ShadeBody(Color albedo, const BallPixel& p, float rimDarkness = 0.55f) {
  const Color a = ToLinear(albedo);
  const float wrap = std::max(0.0f, (Dot(p.normal, LIGHT) + 0.35f) / 1.35f);
  const float bounce = std::max(0.0f, Dot(p.normal, BOUNCE)) * 0.28f;
  const float light = 0.16f + 1.0f * wrap * wrap + bounce;
  const float limb = 0.62f + 0.38f * std::sqrt(p.facing);
  Color c = Scale(a, light * limb);
  // Colour deepens toward the rim, the way light runs through a glass marble's edge.
  const float rim = SmoothStep(0.86f, 1.0f, p.radius);
  c = Mix(c, Scale(a, 0.22f), rim * rimDarkness);
  c.a = p.coverage;
  return ToSrgb(c);
}

PixelArt PaintBall(int size, const std::function<Color(const BallPixel&)>& surface) {
  PixelArt art(size, size);
  ForBallPixels(size, [&](int x, int y, const BallPixel& p) { art.At(x, y) = surface(p); });
  return art;
}

ImageId Upload(ImageStore& images, const PixelArt& art) {
  return images.Add(art.width(), art.height(), art.ToRgba());
}

// The specular highlight and a broad sheen; stays put while the ball spins.
PixelArt PaintHighlight(int size) {
  PixelArt art(size, size);
  ForBallPixels(size, [&](int x, int y, const BallPixel& p) {
    const float h = std::max(0.0f, Dot(p.normal, HALFWAY));
    const float spot = std::pow(h, 90.0f) * 1.0f;
    const float sheen = std::pow(h, 7.0f) * 0.22f;
    // A faint glint of the bounce light along the lower right rim.
    const float rimGlint =
        SmoothStep(0.78f, 0.97f, p.radius) * std::max(0.0f, Dot(p.normal, BOUNCE)) * 0.35f;
    const float alpha = Saturate(spot + sheen + rimGlint) * p.coverage;
    art.At(x, y) = {1, 1, 1, alpha};
  });
  return art;
}

// One band frame in one shade: a stripe around the great circle whose axis is `axis`, in
// `shade` with `strength` as its alpha where the band is whole. Antialiased from the slope of
// the band's edge across the pixel.
PixelArt PaintBand(int size, const Vec3& axis, float shade, float strength) {
  PixelArt band(size, size);
  const float pixel = 2.0f / float(size);
  ForBallPixels(size, [&](int x, int y, const BallPixel& p) {
    const float d = Dot(p.normal, axis);
    const float s = std::max(p.facing, 0.08f);
    const float du = axis.x + axis.z * p.normal.x / s;
    const float dv = axis.y + axis.z * p.normal.y / s;
    const float slope = std::max(std::sqrt(du * du + dv * dv) * pixel, 1e-4f);
    const float inside = Saturate((BallArt::BAND_HALF_WIDTH - std::fabs(d)) / slope + 0.5f);
    // Fades toward the rim, where the body is dark anyway.
    const float alpha = inside * p.coverage * (0.45f + 0.55f * std::sqrt(p.facing));
    band.At(x, y) = {shade, shade, shade, strength * alpha};
  });
  return band;
}

PixelArt PaintShadow(int size) {
  PixelArt art(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      const float r = Length2D(u, v);
      art.At(x, y) = {0, 0, 0, 0.55f * (1 - SmoothStep(0.3f, 1.0f, r))};
    }
  }
  return art;
}

PixelArt PaintGlow(int size) {
  PixelArt art(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      const float r2 = u * u + v * v;
      const float a = std::exp(-r2 * 5.0f) * (1 - SmoothStep(0.8f, 1.0f, std::sqrt(r2)));
      art.At(x, y) = {1, 1, 1, Saturate(a)};
    }
  }
  return art;
}

PixelArt PaintRing(int size) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
      const float d = std::fabs(Length2D(u, v) - 0.86f) - 0.07f;
      art.At(x, y) = {1, 1, 1, EdgeCoverage(d, pixel * 1.5f)};
    }
  }
  return art;
}

// An emblem from a signed distance (unit square, y up): white fill with a dark outline.
PixelArt PaintEmblem(int size, const std::function<float(float, float)>& distance,
                     Color fill = {1, 1, 1, 1}, bool outlined = true) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  const float outline = 0.16f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float d = distance(u, v);
      if (outlined) {
        art.Over(x, y, {0.05f, 0.05f, 0.08f, 0.85f}, EdgeCoverage(d - outline, pixel));
      }
      art.Over(x, y, fill, EdgeCoverage(d, pixel));
    }
  }
  return art;
}

float SymbolDistance(int color, float x, float y) {
  switch (color) {
    case 0:
      return SdRegularPolygon(x, y + 0.12f, 3, 0.78f);  // triangle
    case 1:
      return SdBox(x, y, 0.52f, 0.52f);  // square
    case 2:
      return SdCircle(x, y, 0.6f);  // circle
    case 3:
      return SdRegularPolygon(x, y, 4, 0.78f);  // diamond
    default:
      return std::min(SdBox(x, y, 0.7f, 0.2f), SdBox(x, y, 0.2f, 0.7f));  // cross
  }
}

float QuestionMarkDistance(float x, float y) {
  // A hook: an arc over the top, then a short stem, then the dot.
  float d = 1e9f;
  constexpr int STEPS = 18;
  float px = 0, py = 0;
  for (int i = 0; i <= STEPS; ++i) {
    const float a = PI * (1.05f - 1.45f * float(i) / STEPS);
    const float qx = 0.34f * std::cos(a), qy = 0.3f + 0.34f * std::sin(a);
    if (i > 0) {
      d = std::min(d, SdSegment(x, y, px, py, qx, qy));
    }
    px = qx;
    py = qy;
  }
  d = std::min(d, SdSegment(x, y, px, py, 0.0f, -0.12f));
  d = std::min(d, SdSegment(x, y, 0.0f, -0.12f, 0.0f, -0.22f));
  d -= 0.13f;
  return std::min(d, SdCircle(x, y + 0.6f, 0.15f));
}

Color MultiColorAlbedo(const BallPixel& p) {
  // Five wedges of the palette, swirled toward the centre, softly blended.
  const float turn = std::atan2(p.v, p.u) / (2 * PI) + p.radius * 0.35f;
  const float position = (turn - std::floor(turn)) * Palette::BALL_COLORS;
  const int index = int(position) % Palette::BALL_COLORS;
  const float t = SmoothStep(0.82f, 1.0f, position - std::floor(position));
  return Mix(Palette::Ball(index), Palette::Ball((index + 1) % Palette::BALL_COLORS), t);
}

PixelArt PaintHidden(int size) {
  return PaintBall(size, [](const BallPixel& p) {
    const float marble = FractalNoise(p.u * 2.2f + 5, p.v * 2.2f, 4, 77);
    const Color albedo = Mix(Color::Rgb(0x2E2A45), Color::Rgb(0x5B5382), marble * 0.8f);
    return ShadeBody(albedo, p, 0.4f);
  });
}

PixelArt PaintBomb(int size) {
  PixelArt art = PaintBall(size, [](const BallPixel& p) {
    // A dark iron ball with a riveted red band around its middle.
    Color albedo = Color::Rgb(0x23232B);
    const float band = std::fabs(p.normal.y + 0.05f);
    if (band < 0.12f) {
      albedo = Color::Rgb(0xC0392B);
    }
    return ShadeBody(albedo, p, 0.3f);
  });
  const float pixel = 2.0f / float(size);
  // The fuse cap and a short fuse, up and to the right.
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float cap = SdBox(u - 0.36f, v - 0.62f, 0.17f, 0.11f);
      const float fuse = SdSegment(u, v, 0.42f, 0.72f, 0.62f, 0.92f) - 0.045f;
      art.Over(x, y, Color::Rgb(0x8A8F99), EdgeCoverage(cap, pixel));
      art.Over(x, y, Color::Rgb(0xE7D7B0), EdgeCoverage(fuse, pixel));
    }
  }
  return art;
}

PixelArt PaintStone(int size) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float angle = std::atan2(v, u);
      // A lumpy outline and a pitted, cracked surface.
      const float edge =
          0.93f +
          0.06f * (ValueNoise(std::cos(angle) * 2.5f + 3, std::sin(angle) * 2.5f + 3, 11) - 0.5f) *
              2;
      const float r = Length2D(u, v);
      const float coverage = EdgeCoverage(r - edge, pixel);
      if (coverage <= 0) {
        continue;
      }
      const float rr = std::min(r / edge, 0.999f);
      const float nz = std::sqrt(1 - rr * rr);
      const float bump = FractalNoise(u * 4 + 9, v * 4 + 9, 4, 23);
      const float bx = FractalNoise(u * 4 + 9.05f, v * 4 + 9, 4, 23) - bump;
      const float by = FractalNoise(u * 4 + 9, v * 4 + 9.05f, 4, 23) - bump;
      const Vec3 normal = Vec3{u / edge - bx * 6, v / edge - by * 6, -nz}.Normalized();
      const float crack = std::fabs(FractalNoise(u * 2.5f + 1, v * 2.5f + 4, 3, 5) - 0.5f);
      Color albedo = Mix(Color::Rgb(0x6E6A64), Color::Rgb(0xA39C90), bump);
      albedo = Mix(albedo, Color::Rgb(0x2A2724), 1 - SmoothStep(0.0f, 0.035f, crack));
      BallPixel p{u, v, rr, coverage, normal, nz};
      Color c = ShadeBody(albedo, p, 0.35f);
      art.At(x, y) = c;
    }
  }
  return art;
}

// Ice a little larger than the ball: frosted and thick with all three layers, clearer and
// more cracked as layers break.
PixelArt PaintIce(int size, int layers) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  // Jagged cracks from one impact point at the upper right.
  const int cracks = layers == 3 ? 0 : (layers == 2 ? 3 : 6);
  std::vector<std::array<float, 4>> segments;
  for (int k = 0; k < cracks; ++k) {
    float x = 0.42f, y = 0.38f;
    float heading = PI * 1.1f + float(k) * 2 * PI / float(cracks) * 0.8f;
    for (int step = 0; step < 4; ++step) {
      heading += (Hash01(std::uint32_t(k), std::uint32_t(step), 91) - 0.5f) * 1.2f;
      const float length = 0.16f + 0.1f * Hash01(std::uint32_t(k), std::uint32_t(step), 17);
      const float nx = x + std::cos(heading) * length, ny = y + std::sin(heading) * length;
      segments.push_back({x, y, nx, ny});
      x = nx;
      y = ny;
    }
  }
  const float clearness = float(3 - layers);  // 0 thick frost … 2 thin, clear ice
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float r = Length2D(u, v);
      const float coverage = EdgeCoverage(r - 0.97f, pixel);
      if (coverage <= 0) {
        continue;
      }
      const float frost = FractalNoise(u * 6 + 2, v * 6 + 7, 3, 31);
      float alpha = (0.6f - 0.13f * clearness) * (0.6f + 0.4f * SmoothStep(0.2f, 0.97f, r));
      alpha += SmoothStep(0.55f, 0.8f, frost) * (0.35f - 0.15f * clearness);
      Color c = Mix(Color::Rgb(0xE4F8FF), Color::Rgb(0x8ED3EE), frost * 0.8f);
      // The facet glint at the upper left and a bright rim.
      const float glint = 1 - SmoothStep(0.0f, 0.24f, Length2D(u + 0.36f, v - 0.42f));
      const float rim = 1 - SmoothStep(0.0f, 0.06f, std::fabs(r - 0.91f));
      c = Mix(c, {1, 1, 1, 1}, std::max(glint, rim * 0.7f));
      alpha = std::max({alpha, glint * 0.9f, rim * 0.8f});
      float crack = 1e9f;
      for (const auto& s : segments) {
        crack = std::min(crack, SdSegment(u, v, s[0], s[1], s[2], s[3]));
      }
      art.Over(x, y, {c.r, c.g, c.b, Saturate(alpha)}, coverage);
      art.Over(x, y, {1, 1, 1, 1}, EdgeCoverage(crack - 0.02f, pixel) * coverage);
    }
  }
  return art;
}

// Shaded gold rings, one per remaining layer, with rivets on the outer one.
PixelArt PaintProtect(int size, int layers) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  const Color gold = Color::Rgb(0xE8B33A);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float r = Length2D(u, v);
      for (int k = 0; k < layers; ++k) {
        const float ringRadius = 0.9f - 0.14f * float(k);
        const float d = std::fabs(r - ringRadius) - 0.055f;
        const float coverage = EdgeCoverage(d, pixel);
        if (coverage <= 0) {
          continue;
        }
        // Light a torus cross-section: bright on the side that faces the light.
        const float across = Saturate((r - ringRadius) / 0.055f * 0.5f + 0.5f);
        const Vec3 n = Vec3{u / std::max(r, 1e-4f) * (across * 2 - 1),
                            v / std::max(r, 1e-4f) * (across * 2 - 1), -0.8f}
                           .Normalized();
        const float light = 0.35f + 0.9f * std::max(0.0f, Dot(n, LIGHT));
        const float shine = std::pow(std::max(0.0f, Dot(n, HALFWAY)), 30.0f);
        Color c = ToSrgb(Scale(ToLinear(gold), light));
        c = Mix(c, {1, 1, 1, 1}, Saturate(shine));
        art.Over(x, y, c, coverage);
      }
      for (int k = 0; k < 6; ++k) {
        const float a = float(k) * PI / 3 + PI / 6;
        const float d = SdCircle(u - 0.9f * std::cos(a), v - 0.9f * std::sin(a), 0.075f);
        const float lit =
            Saturate(0.6f - (u - 0.9f * std::cos(a)) * 3 + (v - 0.9f * std::sin(a)) * 3);
        art.Over(x, y, Mix(Color::Rgb(0x8C6A1E), Color::Rgb(0xFFF1C2), lit),
                 EdgeCoverage(d, pixel));
      }
    }
  }
  return art;
}

// The pusher from above, facing up: a steel dome with a striped plough at its front and a
// dark visor, shaded like the balls so it reads as one of the chain.
PixelArt PaintPusherBody(int size) {
  PixelArt art = PaintBall(size, [](const BallPixel& p) {
    Color albedo = Color::Rgb(0x6F7A89);
    // The plough: a chevron across the front in warning colours.
    const float chevron = std::fabs(p.v - 0.42f + std::fabs(p.u) * 0.6f) - 0.14f;
    if (chevron < 0) {
      const bool stripe = int(std::floor((p.u + p.v) * 5 + 10)) % 2 == 0;
      albedo = stripe ? Color::Rgb(0xF2C230) : Color::Rgb(0x202226);
    }
    // The visor and a row of rivets behind it.
    if (SdBox(p.u, p.v + 0.12f, 0.38f, 0.1f) - 0.05f < 0) {
      albedo = Color::Rgb(0x14171C);
    }
    if (std::fabs(p.v + 0.5f) < 0.05f && std::fmod(std::fabs(p.u) + 0.06f, 0.24f) < 0.1f) {
      albedo = Color::Rgb(0xC9CFD8);
    }
    return ShadeBody(albedo, p, 0.4f);
  });
  // The gloss goes on at draw time with the balls' highlight.
  return art;
}

PixelArt PaintWheel(int size) {
  PixelArt art(size, size);
  const float pixel = 2.0f / float(size);
  constexpr int TEETH = 8;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) * pixel - 1, v = 1 - (y + 0.5f) * pixel;
      const float r = Length2D(u, v);
      const float a = std::atan2(v, u);
      const float tooth = std::cos(a * TEETH) > 0.2f ? 0.96f : 0.78f;
      const float coverage = EdgeCoverage(r - tooth, pixel);
      if (coverage <= 0) {
        continue;
      }
      Color c = Color::Rgb(0x3B3F47);
      // Spokes and hub turn with the wheel, so the turning shows.
      const float spoke = std::fabs(std::sin(a * 2)) * r;
      if (r < 0.62f && spoke > 0.14f && r > 0.26f) {
        c = Color::Rgb(0x17191D);
      }
      if (r < 0.2f) {
        c = Color::Rgb(0xB8BEC8);
      }
      const float lit = Saturate(0.65f - u * 0.35f + v * 0.35f);
      art.Over(x, y, Scale(c, 0.7f + 0.6f * lit), coverage);
    }
  }
  return art;
}

}  // namespace

const BallArt& BallArt::For(Canvas& canvas) {
  return canvas.Images().Shared<BallArt>();
}

BallArt::BallArt(ImageStore& images) {
  // Each look is painted from its own inputs, so a few threads share them (the first frame
  // waits for them all); they are kept in the store in this order whatever thread painted them.
  std::vector<std::pair<ImageId*, std::function<PixelArt()>>> looks;
  for (int i = 0; i < Palette::BALL_COLORS; ++i) {
    const Color albedo = Palette::Ball(i);
    looks.emplace_back(&colorBody[std::size_t(i)], [albedo] {
      return PaintBall(BALL_PIXELS, [&](const BallPixel& p) { return ShadeBody(albedo, p); });
    });
    looks.emplace_back(&symbol[std::size_t(i)], [i] {
      return PaintEmblem(40, [i](float x, float y) { return SymbolDistance(i, x, y); });
    });
  }
  looks.emplace_back(&multiColorBody, [] {
    return PaintBall(BALL_PIXELS,
                     [](const BallPixel& p) { return ShadeBody(MultiColorAlbedo(p), p); });
  });
  looks.emplace_back(&blackBody, [] {
    return PaintBall(BALL_PIXELS,
                     [](const BallPixel& p) { return ShadeBody(Color::Rgb(0x1B1B22), p, 0.2f); });
  });
  looks.emplace_back(&hiddenBody, [] { return PaintHidden(BALL_PIXELS); });
  looks.emplace_back(&bombBody, [] { return PaintBomb(BALL_PIXELS); });
  looks.emplace_back(&stoneBody, [] { return PaintStone(BALL_PIXELS); });
  looks.emplace_back(&highlight, [] { return PaintHighlight(BALL_PIXELS); });
  looks.emplace_back(&shadow, [] { return PaintShadow(48); });
  looks.emplace_back(&glow, [] { return PaintGlow(48); });
  looks.emplace_back(&stud, [] {
    return PaintEmblem(
        16, [](float x, float y) { return SdCircle(x, y, 0.7f); }, {1, 1, 1, 0.6f}, false);
  });
  looks.emplace_back(&ring, [] { return PaintRing(96); });
  looks.emplace_back(&questionMark,
                     [] { return PaintEmblem(40, QuestionMarkDistance, Color::Rgb(0xEDE7FF)); });
  looks.emplace_back(&paintStar, [] {
    return PaintEmblem(40, [](float x, float y) { return SdStar(x, y, 4, 0.86f, 0.36f); });
  });
  for (int layers = 1; layers <= COVER_LOOKS; ++layers) {
    looks.emplace_back(&iceCover[std::size_t(layers - 1)],
                       [layers] { return PaintIce(80, layers); });
    looks.emplace_back(&protectCover[std::size_t(layers - 1)],
                       [layers] { return PaintProtect(80, layers); });
  }
  looks.emplace_back(&pusherBody, [] { return PaintPusherBody(72); });
  looks.emplace_back(&pusherWheel, [] { return PaintWheel(40); });

  std::vector<std::optional<PixelArt>> painted(looks.size());
  std::atomic<std::size_t> next = 0;
  auto paintSome = [&] {
    for (std::size_t k = next++; k < looks.size(); k = next++) {
      painted[k].emplace(looks[k].second());
    }
  };
  constexpr unsigned MAX_THREADS = 4;
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
  std::vector<std::thread> helpers;
  for (unsigned helper = 1; helper < cores; ++helper) {
    try {
      helpers.emplace_back(paintSome);
    } catch (const std::system_error&) {
      break;  // no thread to spare: the rest are painted on this one
    }
  }
  paintSome();
  for (std::thread& helper : helpers) {
    helper.join();
  }
  for (std::size_t k = 0; k < looks.size(); ++k) {
    *looks[k].first = Upload(images, *painted[k]);
  }

  darkBands_.resize(BAND_TILTS * BAND_TURNS);
  lightBands_.resize(BAND_TILTS * BAND_TURNS);
}

ImageId BallArt::Band(Canvas& canvas, BandShade shade, const Vec3& axis) const {
  Vec3 n = axis.Normalized();
  if (n.z > 0) {
    n = -n;  // a band looks the same from either end of its axis
  }
  const float theta = std::acos(std::clamp(-n.z, -1.0f, 1.0f));
  const int tilt =
      std::clamp(int(std::lround(theta / (PI * 0.5f) * (BAND_TILTS - 1))), 0, BAND_TILTS - 1);
  float phi = std::atan2(n.y, n.x);
  if (phi < 0) {
    phi += PI;
  }
  const int turn = int(std::lround(phi / PI * BAND_TURNS)) % BAND_TURNS;
  const std::size_t frame = std::size_t(tilt * BAND_TURNS + turn);
  if (!darkBands_[frame].Valid()) {
    // The frame's own axis, so every ball showing this frame shows the same band.
    const float frameTheta = float(tilt) / float(BAND_TILTS - 1) * PI * 0.5f;
    const float framePhi = float(turn) / float(BAND_TURNS) * PI;
    const Vec3 frameAxis{std::sin(frameTheta) * std::cos(framePhi),
                         std::sin(frameTheta) * std::sin(framePhi), -std::cos(frameTheta)};
    // Painted as a canvas copies them, not kept: the canvases keep the copies they draw.
    auto painter = [frameAxis](BandShade painted) {
      return [frameAxis, painted](int firstRow, int endRow, std::uint32_t* rgba) {
        const bool dark = painted == BandShade::Dark;
        const std::vector<std::uint32_t> pixels =
            PaintBand(BAND_PIXELS, frameAxis, dark ? 0.0f : 1.0f, dark ? 0.34f : 0.28f).ToRgba();
        std::copy(pixels.begin() + std::ptrdiff_t(firstRow) * BAND_PIXELS,
                  pixels.begin() + std::ptrdiff_t(endRow) * BAND_PIXELS, rgba);
      };
    };
    darkBands_[frame] =
        canvas.Images().AddRepaintable(BAND_PIXELS, BAND_PIXELS, false, painter(BandShade::Dark));
    lightBands_[frame] =
        canvas.Images().AddRepaintable(BAND_PIXELS, BAND_PIXELS, false, painter(BandShade::Light));
  }
  return (shade == BandShade::Dark ? darkBands_ : lightBands_)[frame];
}
