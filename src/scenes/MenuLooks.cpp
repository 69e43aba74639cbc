/*
 * Draws the menus' backdrop, rolling chain, map road, trees, lock and next-level pointer from
 * fills, lines and ball images, and connects two toggles to their settings. The drawables work in
 * interface space and, apart from the backdrop, ask PlacementOf for their centre and alpha on each
 * draw and paint nothing once alpha reaches zero. Shapes are painted back to front, so the order
 * of the canvas calls is part of the look. Motion is worked out from the world's time alone, so
 * drawing keeps no state between frames.
 */
#include "scenes/MenuLooks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/ExplosionFeedback.h"
#include "scenes/Palette.h"
#include "scenes/UiKit.h"
#include "shell/CPlayerPrefs.h"
#include "shell/UiGroup.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color WHITE{1, 1, 1, 1};

// The screen's height in interface units is never more than this (the fitting's tallest range).
constexpr float MAX_VISIBLE_HALF_HEIGHT = 1200;

// Wider than the widest screen the fitting allows, in interface units.
constexpr float BACKDROP_WIDTH = 1400;

std::vector<Vec3> CirclePoints(Vec3 center, float radius, int segments) {
  std::vector<Vec3> points;
  // The loop runs to `segments` inclusive, so the last point falls on the first and the polyline
  // closes: 40 segments give 41 points.
  for (int i = 0; i <= segments; ++i) {
    const float a = float(i) / float(segments) * 2 * PI;
    points.push_back(center + Vec3(std::cos(a), std::sin(a)) * radius);
  }
  return points;
}

}  // namespace

// ---- Backdrop ---------------------------------------------------------------------------------

Backdrop::Backdrop(Color topColor, Color bottomColor) : top(topColor), bottom(bottomColor) {
  space = Space::Interface;
}

void Backdrop::Draw(Canvas& canvas) {
  // Opaque bands, each a little deeper than its step so no row falls between two: plain
  // fills, where stretching a gradient image over the screen costs several milliseconds.
  constexpr int MAX_BANDS = 512;
  const float halfHeight = MAX_VISIBLE_HALF_HEIGHT;
  const float pixels = 2 * halfHeight * canvas.PixelsPerUnit();
  // Aims at one band for every two pixels. At 0.25 pixels per unit the 2400 units cover 600
  // pixels, giving 300 bands of 8 units; at 0.5 the 600 wanted are held to 512. The lower limit of
  // 1 keeps the step's division from meeting zero.
  const int bands = std::clamp(int(pixels / 2), 1, MAX_BANDS);
  const float step = 2 * halfHeight / float(bands);
  // One pixel expressed in interface units; the floor avoids dividing by zero.
  const float overlap = 1 / std::max(canvas.PixelsPerUnit(), 1e-3f);
  for (int i = 0; i < bands; ++i) {
    // The colour is taken at the middle of the band, and the bands run from the top down: with 300
    // of them the first is centred at y 1196.
    const float t = (float(i) + 0.5f) / float(bands);
    const Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                  top.b + (bottom.b - top.b) * t, 1);
    canvas.FillRect({0, halfHeight - (float(i) + 0.5f) * step}, BACKDROP_WIDTH, step + overlap, 0,
                    c);
  }
}

// ---- ChainEmblem ------------------------------------------------------------------------------

ChainEmblem::ChainEmblem() {
  space = Space::Interface;
}

void ChainEmblem::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0) {
    return;
  }
  // One full sine period across `width`, worked out unscaled and then scaled about the centre.
  // Groove and balls both take their positions from it, which keeps the balls on the groove.
  auto wave = [&](float x) {
    return at.center + Vec3(x, amplitude * std::sin(x / width * 2 * PI)) * at.scale;
  };
  std::vector<Vec3> groove;
  for (float x = -width * 0.5f; x <= width * 0.5f; x += 40) {
    groove.push_back(wave(x));
  }
  // The wider outline goes first; the narrower stroke over it leaves a rim of 0.15 ball radii on
  // either side.
  canvas.DrawPolyline(groove, ballRadius * 2.5f * at.scale, UiPalette::OUTLINE.WithAlpha(at.alpha));
  canvas.DrawPolyline(groove, ballRadius * 2.2f * at.scale,
                      Color::Rgb(0x0E1530).WithAlpha(at.alpha));

  const BallArt& art = BallArt::For(canvas);
  // Slightly more than a ball's diameter, so neighbours do not touch. It is measured along x, so
  // balls on a slope sit a little further apart.
  const float gap = ballRadius * 2.05f;
  const float travelled = std::fmod(gameObject()->world().Time() * speed, gap * balls);
  const float size = ballRadius * 2 * at.scale;
  for (int i = 0; i < balls; ++i) {
    // The chain rolls to the right and comes back in on the left.
    float x = std::fmod(float(i) * gap + travelled, gap * float(balls)) - gap * float(balls) * 0.5f;
    // Leaves out balls that would stick out past the ends. If the loop is at least as long as
    // `width`, this also hides the jump from right to left.
    if (std::fabs(x) > width * 0.5f - ballRadius) {
      continue;
    }
    const Vec3 p = wave(x);
    const Color tint = WHITE.WithAlpha(at.alpha);
    canvas.DrawImage(art.shadow, p + Vec3(8, -10) * at.scale, size * 1.1f, size * 1.1f, 0,
                     Color(1, 1, 1, 0.6f * at.alpha));
    // The colour follows the ball's index, not its place, so a ball keeps its colour as it rolls.
    canvas.DrawImage(art.colorBody[std::size_t(i % Palette::BALL_COLORS)], p, size, size, 0, tint);
    canvas.DrawImage(art.highlight, p, size, size, 0, tint);
  }
}

// ---- MapRoad ----------------------------------------------------------------------------------

MapRoad::MapRoad() {
  space = Space::Interface;
}

void MapRoad::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || points.size() < 2) {
    return;
  }
  // Only the stretch on screen, and one point either side so the ends join up.
  std::vector<Vec3> shown;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float y = at.center.y + points[i].y;
    // Tests the point and both neighbours. With the centre at 0 and points at y 1100, 1300 and
    // 1500, the first two are kept and the third is dropped. Neighbouring points must be less than
    // 2400 apart in y, or a segment crossing the whole view would have both ends dropped.
    const bool near = std::fabs(y) < MAX_VISIBLE_HALF_HEIGHT ||
                      (i + 1 < points.size() &&
                       std::fabs(at.center.y + points[i + 1].y) < MAX_VISIBLE_HALF_HEIGHT) ||
                      (i > 0 && std::fabs(at.center.y + points[i - 1].y) < MAX_VISIBLE_HALF_HEIGHT);
    if (near) {
      shown.push_back(at.center + points[i]);
    }
  }
  if (shown.size() < 2) {
    return;
  }
  // Three strokes over the same points: an edge showing 12 units on either side, the road, and a
  // lighter middle. The placement's scale is not applied here, neither to the points nor to the
  // width.
  canvas.DrawPolyline(shown, width + 24, Color::Rgb(0x3B2A17).WithAlpha(at.alpha));
  canvas.DrawPolyline(shown, width, Color::Rgb(0xC9A46A).WithAlpha(at.alpha));
  canvas.DrawPolyline(shown, width * 0.55f, Color::Rgb(0xDDBE86).WithAlpha(at.alpha));
}

// ---- MapScenery -------------------------------------------------------------------------------

MapScenery::MapScenery() {
  space = Space::Interface;
}

void MapScenery::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0) {
    return;
  }
  for (const Tree& tree : trees) {
    const Vec3 c = at.center + tree.at;
    // The radius widens the limit so that a crown is not dropped while part of it is in view: a
    // tree of radius 60 is skipped beyond 1260.
    if (std::fabs(c.y) > MAX_VISIBLE_HALF_HEIGHT + tree.radius) {
      continue;
    }
    const float r = tree.radius;
    // The shadow falls to the lower right and the lighter patches sit at the upper left, so the
    // trees look lit from one side.
    canvas.FillCircle(c + Vec3(r * 0.18f, -r * 0.22f), r * 1.02f, Color(0, 0, 0, 0.25f * at.alpha));
    canvas.FillCircle(c, r, Color::Rgb(0x1F6B45).WithAlpha(at.alpha));
    canvas.FillCircle(c + Vec3(-r * 0.22f, r * 0.24f), r * 0.62f,
                      Color::Rgb(0x2E8A57).WithAlpha(at.alpha));
    canvas.FillCircle(c + Vec3(-r * 0.34f, r * 0.4f), r * 0.22f,
                      Color::Rgb(0x55B07A).WithAlpha(at.alpha));
  }
}

// ---- UiLock -----------------------------------------------------------------------------------

UiLock::UiLock() {
  space = Space::Interface;
}

void UiLock::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0) {
    return;
  }
  const float s = size * at.scale;
  const Color dark = UiPalette::OUTLINE.WithAlpha(at.alpha);
  const Color metal = Color::Rgb(0xD7DCE6).WithAlpha(at.alpha);
  // The arc runs from the right end over the top to the left. The right leg's foot must therefore
  // go in at the front and the left one at the back, or the line would cross itself.
  std::vector<Vec3> shackle;
  for (int i = 0; i <= 12; ++i) {
    const float a = float(i) / 12 * PI;
    shackle.push_back(at.center + Vec3(std::cos(a) * s * 0.32f, s * 0.1f + std::sin(a) * s * 0.4f));
  }
  shackle.insert(shackle.begin(), at.center + Vec3(s * 0.32f, -s * 0.1f));
  shackle.push_back(at.center + Vec3(-s * 0.32f, -s * 0.1f));
  canvas.DrawPolyline(shackle, s * 0.2f, dark);
  canvas.DrawPolyline(shackle, s * 0.11f, metal);
  // Painted after the shackle to cover its feet: at s 100 they end at y -10, while the body
  // reaches up to 7. The metal plate is smaller by 7 on each side, which leaves the dark rim.
  canvas.FillRect(at.center + Vec3(0, -s * 0.28f), s * 0.92f, s * 0.7f, 0, dark);
  canvas.FillRect(at.center + Vec3(0, -s * 0.28f), s * 0.78f, s * 0.56f, 0, metal);
  canvas.FillCircle(at.center + Vec3(0, -s * 0.24f), s * 0.09f, dark);
}

// ---- NextLevelLook ----------------------------------------------------------------------------

NextLevelLook::NextLevelLook() {
  space = Space::Interface;
}

void NextLevelLook::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0) {
    return;
  }
  const float time = gameObject()->world().Time();
  // Runs from 0 to 1 every 1.4 seconds. At 0.7 seconds the ring has 1.225 times its radius and
  // half its alpha; it has faded out by the end, so its return to the start does not show.
  const float spread = std::fmod(time, 1.4f) / 1.4f;
  const float r = radius * at.scale * (1 + 0.45f * spread);
  canvas.DrawPolyline(CirclePoints(at.center, r, 40), 10 * at.scale,
                      UiPalette::GOLD.WithAlpha(at.alpha * (1 - spread)));
  canvas.DrawPolyline(CirclePoints(at.center, radius * at.scale * 1.02f, 40), 7 * at.scale,
                      UiPalette::GOLD.WithAlpha(at.alpha));
  // The pointer above the button, nodding toward it.
  const float bob = 12 * std::sin(time * 4) * at.scale;
  const Vec3 tip = at.center + Vec3(0, radius * 1.25f * at.scale + bob);
  const float w = 34 * at.scale, h = 40 * at.scale;
  // The outline is a larger triangle under the gold one, reaching 6 units past it at the tip and
  // at the top. `bob` already carries the scale, so the tip must not scale it again.
  canvas.FillPolygon({tip + Vec3(0, -6 * at.scale), tip + Vec3(w * 0.75f, h + 6 * at.scale),
                      tip + Vec3(-w * 0.75f, h + 6 * at.scale)},
                     UiPalette::OUTLINE.WithAlpha(at.alpha));
  canvas.FillPolygon({tip, tip + Vec3(w * 0.6f, h), tip + Vec3(-w * 0.6f, h)},
                     UiPalette::GOLD.WithAlpha(at.alpha));
}

// ---- ButtonShakeToggle ----------------------------------------------------------------------

bool ButtonShakeToggle::IsOn() const {
  return ScreenShake::Enabled();
}

void ButtonShakeToggle::Apply(bool on) {
  ScreenShake::SetEnabled(on);
}

// ---- ButtonSymbolsToggle ----------------------------------------------------------------------

bool ButtonSymbolsToggle::IsOn() const {
  return ColorSymbols::enabled;
}

void ButtonSymbolsToggle::Apply(bool on) {
  // IsOn reads the live flag, not the stored preference, so both must be written together to stay
  // in agreement.
  CPlayerPrefs::SetBool(COLOR_SYMBOLS_KEY, on);
  ColorSymbols::enabled = on;
}
