/*
 * Paints boss-level scenery from ellipses, polygons, lines and circles, with no images and no
 * drawing state kept between calls. A Draw starts at its object's world position and adds fixed
 * offsets, and the order of the calls matters because later shapes cover earlier ones. Movement
 * comes from outside: world time through a sine rocks the pad, breathes the frog, pulses the rune
 * and waves the pennant, while the beetle takes its step and direction from the skeleton component
 * beside it. The spyglass and pennant also follow their object's up axis, and the frog alone reads
 * its object's scale.
 */
#include "scenes/SceneryLooks.h"

#include <cmath>
#include <vector>

#include "engine/Skeleton.h"
#include "engine/World.h"
#include "scenes/CreatureKit.h"

namespace {

using CreatureKit::Ellipse;
using CreatureKit::Mix;

constexpr float TWO_PI = 6.2831853f;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color INK = Color::Rgb(0x15191F);
constexpr Color SHADOW = Color(0, 0, 0, 0.25f);

// Takes the x scale as the size for both axes, so it suits evenly scaled objects. The absolute
// value keeps radii positive when an object is mirrored by a negative x scale.
float Scale(const GameObject& obj) {
  return std::fabs(obj.LossyScale().x);
}

}  // namespace

// Without a skeleton the phase stays 0 and the facing 1, so the beetle is drawn standing still and
// looking right.
void BeetleView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  float phase = 0;
  float facing = 1;
  if (const auto* skeleton = obj.GetComponent<SkeletonAnimation>()) {
    // One 0.6 second walk loop becomes one full turn of the sine: 0.15 s gives a quarter turn,
    // where the first leg swings furthest, by 0.05.
    phase = skeleton->TrackTime(0) / 0.6f * TWO_PI;
    facing = skeleton->flipX ? -1 : 1;
  }
  const Color shell = Color::Rgb(0x2F8F5B);
  const Color shellDark = Color::Rgb(0x1D5C3A);
  canvas.FillPolygon(Ellipse(c + Vec3{0, -0.16f, 0}, 0.32f, 0.08f, 16), SHADOW);
  // The legs stand at x -0.16, 0 and 0.16, each 2.1 radians (about a third of a turn) ahead of the
  // one before, so they don't swing together. They are drawn before the shell, which hides their
  // upper ends.
  for (int leg = 0; leg < 3; ++leg) {
    const float x = (float(leg) - 1) * 0.16f;
    const float swing = 0.05f * std::sin(phase + float(leg) * 2.1f);
    canvas.DrawPolyline({c + Vec3{x, -0.02f, 0}, c + Vec3{x + swing, -0.17f, 0}}, 0.035f, INK);
  }
  canvas.FillPolygon(Ellipse(c, 0.27f, 0.17f, 20), shellDark);
  canvas.FillPolygon(Ellipse(c + Vec3{0, 0.02f, 0}, 0.24f, 0.14f, 20), shell);
  canvas.DrawPolyline({c + Vec3{-0.04f * facing, 0.15f, 0}, c + Vec3{-0.04f * facing, -0.1f, 0}},
                      0.02f, shellDark);
  // Facing mirrors x and leaves y alone: the spot at -0.12 moves to 0.12 when the beetle looks
  // left.
  for (const Vec3 spot : {Vec3{-0.12f, 0.05f, 0}, Vec3{0.05f, 0.07f, 0}, Vec3{-0.03f, -0.04f, 0}}) {
    canvas.FillCircle(c + Vec3{spot.x * facing, spot.y, 0}, 0.03f, Color::Rgb(0xF2DC3A));
  }
  const Vec3 head = c + Vec3{0.25f * facing, 0.02f, 0};
  canvas.FillCircle(head, 0.09f, INK);
  canvas.FillCircle(head + Vec3{0.04f * facing, 0.03f, 0}, 0.025f, WHITE);
  canvas.DrawPolyline({head, head + Vec3{0.12f * facing, 0.12f, 0}}, 0.015f, INK);
}

void LilyPadView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  // Added to the leaf's half-height, so the outline stretches between 0.31 and 0.37 while the
  // centre, shadow and veins keep still.
  const float rock = 0.03f * std::sin(obj.world().Time() * 1.3f);
  const Color pad = Color::Rgb(0x4FAF5A);
  canvas.FillPolygon(Ellipse(c + Vec3{0.05f, -0.06f, 0}, 0.62f, 0.36f), SHADOW);
  std::vector<Vec3> leaf;
  constexpr int STEPS = 28;
  // Both ends are included, giving 29 rim points from 0.45 to about 6.23 radians and leaving a gap
  // of 0.5 radians.
  for (int i = 0; i <= STEPS; ++i) {
    // A disc with a notch cut toward the upper right.
    const float a = 0.45f + (TWO_PI - 0.5f) * float(i) / STEPS;
    leaf.push_back(c + Vec3{std::cos(a) * 0.58f, std::sin(a) * (0.34f + rock), 0});
  }
  // Ending at the centre turns the gap into a wedge; without this point a straight edge would
  // close it.
  leaf.push_back(c);
  canvas.FillPolygon(leaf, pad);
  // The veins point at 0.9, 2.0, 3.1, 4.2 and 5.3 radians, inside the rim's range, so none crosses
  // the notch.
  for (int i = 0; i < 5; ++i) {
    const float a = 0.9f + 1.1f * float(i);
    canvas.DrawPolyline({c, c + Vec3{std::cos(a) * 0.45f, std::sin(a) * 0.26f, 0}}, 0.025f,
                        Mix(pad, WHITE, 0.35f));
  }
}

void FrogView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const float s = Scale(obj);
  const Vec3 c = obj.Position();
  // Widens and narrows the body by 5 percent; its height, the belly and the eyes don't change.
  const float breath = 1 + 0.05f * std::sin(obj.world().Time() * 3);
  const Color skin = Color::Rgb(0x7ACB4A);
  canvas.FillPolygon(Ellipse(c, 0.28f * s * breath, 0.2f * s), Mix(skin, INK, 0.25f));
  canvas.FillPolygon(Ellipse(c + Vec3{0, -0.03f * s, 0}, 0.2f * s, 0.12f * s),
                     Color::Rgb(0xD8F0A8));
  for (const float x : {-0.13f, 0.13f}) {
    const Vec3 eye = c + Vec3{x * s, 0.17f * s, 0};
    canvas.FillCircle(eye, 0.08f * s, skin);
    canvas.FillCircle(eye, 0.05f * s, WHITE);
    canvas.FillCircle(eye + Vec3{0, 0.01f * s, 0}, 0.025f * s, INK);
  }
}

void GateBaseView::Draw(Canvas& canvas) {
  const Vec3 c = gameObject()->Position();
  std::vector<Vec3> ring = Ellipse(c + Vec3{0, -0.35f, 0}, 0.45f, 0.16f);
  canvas.FillPolygon(ring, Color::Rgb(0x3A3430, 0.45f));
  // A polyline stays open unless its first point is repeated at the end; the fill above needs no
  // such point.
  ring.push_back(ring.front());
  canvas.DrawPolyline(ring, 0.04f, Color::Rgb(0xB9A98A, 0.7f));
}

void GateStoneView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  const Color stone = Color::Rgb(0x7D7468);
  const Color stoneDark = Color::Rgb(0x4E473F);
  canvas.FillPolygon({c + Vec3{-0.38f, -0.4f, 0}, c + Vec3{0.38f, -0.4f, 0},
                      c + Vec3{0.3f, 0.5f, 0}, c + Vec3{0, 0.62f, 0}, c + Vec3{-0.3f, 0.5f, 0}},
                     stoneDark);
  // The same outline drawn smaller, so the darker stone beneath shows as a rim.
  canvas.FillPolygon({c + Vec3{-0.3f, -0.34f, 0}, c + Vec3{0.3f, -0.34f, 0},
                      c + Vec3{0.24f, 0.45f, 0}, c + Vec3{0, 0.54f, 0}, c + Vec3{-0.24f, 0.45f, 0}},
                     stone);
  // A glowing rune on its face.
  const float glow = 0.6f + 0.4f * std::sin(obj.world().Time() * 4);
  canvas.DrawPolyline({c + Vec3{0, 0.3f, 0}, c + Vec3{-0.1f, 0.05f, 0}, c + Vec3{0.1f, -0.05f, 0},
                       c + Vec3{0, -0.25f, 0}},
                      0.05f, Color::Rgb(0x7FD8FF, glow));
}

void LookoutPostView::Draw(Canvas& canvas) {
  const Vec3 c = gameObject()->Position();
  const Color wood = Color::Rgb(0x8A5A32);
  canvas.FillPolygon(Ellipse(c + Vec3{0, -0.42f, 0}, 0.3f, 0.08f, 16), SHADOW);
  canvas.FillRect(c + Vec3{0, -0.05f, 0}, 0.14f, 0.75f, 0, wood);
  canvas.FillRect(c + Vec3{0, 0.3f, 0}, 0.36f, 0.1f, 0, Mix(wood, INK, 0.3f));
}

void SpyglassView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  const Vec3 up = obj.Up();
  // The up axis turned a quarter turn anticlockwise: up (0, 1) gives side (-1, 0). Building the
  // corners from these two turns the whole spyglass with its object.
  const Vec3 side{-up.y, up.x, 0};
  const Color brass = Color::Rgb(0xC9A227);
  canvas.FillPolygon({c - up * 0.15f + side * 0.07f, c + up * 0.35f + side * 0.1f,
                      c + up * 0.35f - side * 0.1f, c - up * 0.15f - side * 0.07f},
                     brass);
  canvas.FillCircle(c + up * 0.36f, 0.1f, Color::Rgb(0x9FE0FF));
  canvas.FillCircle(c, 0.07f, Mix(brass, INK, 0.4f));
}

void PennantView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  const Vec3 up = obj.Up();  // stays (0, 1) on its turning parent
  const Vec3 side{-up.y, up.x, 0};
  const float wave = 0.04f * std::sin(obj.world().Time() * 5);
  canvas.DrawPolyline({c, c + up * 0.4f}, 0.03f, INK);
  // The base runs from 0.22 to 0.4 up the pole. The tip starts level with its middle at 0.31, and
  // the wave moves the tip alone. Subtracting side points the flag right when up is (0, 1).
  canvas.FillPolygon({c + up * 0.4f, c + up * 0.22f, c + up * (0.31f + wave) - side * 0.3f},
                     Color::Rgb(0xE0601A));
}
