/*
 * Draws a boss projectile as a fading tail with a head in front, both chosen by the look. The
 * shot's ShotTrail supplies the past positions for the tail and the heading that the flames and
 * the missile are turned along, while game time drives flicker, spin and pulse. The tail is
 * painted first so that the head covers its near end. A new look needs a case both in the colour
 * table and in the drawing switch.
 */
#include "scenes/BossShotView.h"

#include <cmath>
#include <vector>

#include "engine/World.h"
#include "scenes/CreatureKit.h"
#include "scenes/ShotTrail.h"

namespace {

using CreatureKit::Ellipse;
using CreatureKit::Mix;

constexpr Color WHITE{1, 1, 1, 1};

// The tail colour also serves for halos and other accents, such as the glints in the skull's eyes.
struct Colors {
  Color tail;
  Color body;
  Color core;
};

Colors ColorsOf(BossShotView::Look look) {
  using L = BossShotView::Look;
  switch (look) {
    case L::VioletFlame:
      return {Color::Rgb(0x7A3CFF), Color::Rgb(0xB06CFF), Color::Rgb(0xF0DDFF)};
    case L::Fireball:
      return {Color::Rgb(0xFF5A1A), Color::Rgb(0xFF8A2A), Color::Rgb(0xFFE07A)};
    case L::Ember:
      return {Color::Rgb(0xC8201A), Color::Rgb(0xFF4A2A), Color::Rgb(0xFFC04A)};
    case L::Skull:
      return {Color::Rgb(0x6CCB5A), Color::Rgb(0xEDE6D3), Color::Rgb(0xFFFFFF)};
    case L::IceShard:
      return {Color::Rgb(0x8FE8FF), Color::Rgb(0xCFF4FF), Color::Rgb(0xFFFFFF)};
    case L::Spark:
      return {Color::Rgb(0xFFD23A), Color::Rgb(0xFFF27A), Color::Rgb(0xFFFFFF)};
    case L::Missile:
      return {Color::Rgb(0x9A5CFF), Color::Rgb(0xD9C2FF), Color::Rgb(0xFFFFFF)};
  }
  // Reached only by a value outside the enum, which would get a white tail and no head.
  return {WHITE, WHITE, WHITE};
}

}  // namespace

void BossShotView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 at = obj.Position();
  const float t = obj.world().Time();
  // The search is made once, on the first draw, so the ShotTrail must be on the object by then;
  // one added later would go unnoticed.
  if (!lookedUp_) {
    trail_.Reset(obj.GetComponent<ShotTrail>());
    lookedUp_ = true;
  }
  const Colors colors = ColorsOf(look);
  // Used when there is no trail: the shot then points straight down.
  Vec3 heading{0, -1, 0};
  if (const ShotTrail* trail = trail_.Get()) {
    // The tail thins and fades behind the shot.
    const auto& points = trail->Points();
    // Runs from the highest index down to 1, so the larger circles near the shot cover the smaller
    // ones. Index 0 is left out, and a trail of one point or none draws nothing.
    for (std::size_t i = points.size(); i-- > 1;) {
      // Divides by the full capacity, not the current count, so a trail that is still short does
      // not fade sooner.
      const float k = 1 - float(i) / float(ShotTrail::POINTS);
      canvas.FillCircle(points[i], 0.2f * k + 0.03f, colors.tail.WithAlpha(0.55f * k));
    }
    heading = trail->Heading();
  }
  // The heading turned a quarter to the left, used for the width of the pointed heads.
  const Vec3 side{-heading.y, heading.x, 0};
  using L = Look;
  switch (look) {
    case L::VioletFlame:
    case L::Fireball:
    case L::Ember: {
      const float flicker = 0.03f * std::sin(t * 30);
      const float size = look == L::Ember ? 0.2f : 0.26f;
      // A kite with its short end forward: at size 0.26 it reaches 0.28 ahead and about 0.62
      // behind, give or take the 0.03 of flicker.
      canvas.FillPolygon(
          {at + heading * (size + 0.02f), at + side * size - heading * 0.05f,
           at - heading * (size * 2.4f + flicker), at - side * size - heading * 0.05f},
          colors.tail.WithAlpha(0.8f));
      canvas.FillCircle(at, size + flicker, colors.body);
      canvas.FillCircle(at + heading * 0.05f, size * 0.5f, colors.core);
      break;
    }
    case L::Skull: {
      canvas.FillCircle(at, 0.3f, colors.tail.WithAlpha(0.35f));
      // Placed without the heading, so the skull stays upright whichever way it flies.
      canvas.FillPolygon(Ellipse(at + Vec3{0, 0.04f, 0}, 0.22f, 0.2f, 20), colors.body);
      canvas.FillRect(at + Vec3{0, -0.14f, 0}, 0.2f, 0.1f, 0, colors.body);
      const Color socket = Color::Rgb(0x1A1420);
      canvas.FillCircle(at + Vec3{-0.08f, 0.04f, 0}, 0.06f, socket);
      canvas.FillCircle(at + Vec3{0.08f, 0.04f, 0}, 0.06f, socket);
      canvas.FillCircle(at + Vec3{-0.08f, 0.04f, 0}, 0.025f, colors.tail);
      canvas.FillCircle(at + Vec3{0.08f, 0.04f, 0}, 0.025f, colors.tail);
      break;
    }
    case L::IceShard: {
      const float spin = t * 8;
      const Vec3 a{std::cos(spin), std::sin(spin), 0};
      // At right angles to a, so the two diamonds form a turning four-pointed star. The spin
      // ignores the flight direction.
      const Vec3 b{-a.y, a.x, 0};
      canvas.FillPolygon({at + a * 0.3f, at + b * 0.12f, at - a * 0.3f, at - b * 0.12f},
                         colors.body);
      canvas.FillPolygon({at + b * 0.26f, at + a * 0.09f, at - b * 0.26f, at - a * 0.09f},
                         Mix(colors.tail, WHITE, 0.3f));
      canvas.FillCircle(at, 0.06f, colors.core);
      break;
    }
    case L::Spark: {
      canvas.FillCircle(at, 0.3f, colors.tail.WithAlpha(0.3f));
      for (int i = 0; i < 5; ++i) {
        // The step is a fifth of a full turn, which spaces the five rays evenly.
        const float a = t * 11 + 1.2566f * float(i);
        const Vec3 ray{std::cos(a), std::sin(a), 0};
        // The third point steps back to 0.14 and 0.08 aside before the ray runs on to 0.3, and
        // this kink makes it look like a lightning bolt.
        canvas.DrawPolyline({at, at + ray * 0.18f,
                             at + ray * 0.14f + Vec3{-ray.y, ray.x, 0} * 0.08f, at + ray * 0.3f},
                            0.04f, colors.body);
      }
      canvas.FillCircle(at, 0.12f, colors.core);
      break;
    }
    case L::Missile: {
      // A bright comet: a pulsing halo, a pointed head and a white-hot core.
      canvas.FillCircle(at, 0.45f, colors.tail.WithAlpha(0.3f + 0.1f * std::sin(t * 20)));
      canvas.FillPolygon(
          {at + heading * 0.34f, at + side * 0.22f, at - heading * 0.5f, at - side * 0.22f},
          colors.body);
      canvas.FillCircle(at, 0.2f, colors.body);
      canvas.FillCircle(at + heading * 0.05f, 0.11f, colors.core);
      break;
    }
  }
}
