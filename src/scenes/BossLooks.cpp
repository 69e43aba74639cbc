/*
 * Draws the configurable boss, its halo, projectiles, rocket, cage and warning afresh each frame
 * from the current state of their objects. For a creature, the pose is read once, adjusted if the
 * boss is beaten, and then passed to one of three style functions, which place shapes around the
 * pose's centre in multiples of the size. Shapes go down from back to front, so the order of the
 * calls decides what covers what. The other views work out their motion from game time or from the
 * component they find beside them, and the cage and the warning measure it from their born time.
 */
#include "scenes/BossLooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bosses/BossA1.h"
#include "bosses/Bullet.h"
#include "bosses/Rocket.h"
#include "engine/World.h"
#include "scenes/CreatureKit.h"
#include "scenes/Palette.h"

namespace {

using CreatureKit::Mix;
using CreatureKit::Shade;

constexpr float TWO_PI = 6.2831853f;
constexpr Color WHITE{1, 1, 1, 1};

constexpr Color PLUM = Color::Rgb(0x7B4FC9);
constexpr Color PLUM_DARK = Color::Rgb(0x3E2470);
constexpr Color HORN = Color::Rgb(0xF3E3C0);
constexpr Color CRIMSON = Color::Rgb(0xC8324B);
constexpr Color CRIMSON_DARK = Color::Rgb(0x5E1224);
constexpr Color GOLD = Color::Rgb(0xF2C14A);
constexpr Color STONE = Color::Rgb(0x8C9AA3);
constexpr Color STONE_DARK = Color::Rgb(0x414B52);
constexpr Color MOSS = Color::Rgb(0x5DBB63);

// Fade formulas divide by this plus one, so the last point of a trail is still faintly visible.
constexpr std::size_t TRAIL_POINTS = 10;

// The local points are in units of the scale, with c as their origin, so a shape keeps its
// proportions at whatever size it is drawn.
std::vector<Vec3> Polygon(const Vec3& c, std::initializer_list<Vec3> local, float scale) {
  std::vector<Vec3> points;
  for (const Vec3& p : local) {
    points.push_back(c + p * scale);
  }
  return points;
}

// A rounded square, for the stone block.
std::vector<Vec3> RoundedBox(const Vec3& c, float half, float corner) {
  std::vector<Vec3> points;
  // The arcs are centred this far out, so the outline reaches exactly half on each side. The
  // corner must not be larger than half, or the centres would cross over.
  const float inner = half - corner;
  const Vec3 corners[4] = {
      {inner, inner, 0}, {-inner, inner, 0}, {-inner, -inner, 0}, {inner, -inner, 0}};
  // Each corner adds five points over a quarter turn, 20 in all. The corners are listed
  // counterclockwise from the upper right to match the angle, which starts at 0; another order
  // would make the outline cross itself.
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 4; ++i) {
      const float a = TWO_PI * (float(k) + float(i) / 4) / 4;
      points.push_back(c + corners[k] + Vec3{std::cos(a), std::sin(a), 0} * corner);
    }
  }
  return points;
}

void DrawGloomcap(Canvas& canvas, const CreaturePose& pose, float s) {
  const Vec3 c = pose.center;
  CreatureKit::DrawGlow(canvas, c, s * 2.2f, Color::Rgb(0xC59BFF), pose);
  // Horns curl up from the top; arms lift as it winds up and kick back on the recoil.
  for (const float side : {-1.0f, 1.0f}) {
    canvas.FillPolygon(
        Polygon(c, {{side * 0.35f, 0.55f, 0}, {side * 0.95f, 1.25f, 0}, {side * 0.62f, 0.5f, 0}},
                s),
        Shade(HORN, pose));
    // At a wind-up of 1 the arm's centre rises from -0.15 to 0.3 of the size, and at a recoil of 1
    // it drops to -0.35.
    const float lift = 0.45f * pose.windUp - 0.2f * pose.recoil;
    canvas.FillPolygon(
        CreatureKit::Ellipse(c + Vec3{side * 0.98f, -0.15f + lift, 0} * s, s * 0.24f, s * 0.2f),
        Shade(PLUM_DARK, pose));
  }
  CreatureKit::DrawBody(canvas, c, s, s * 0.88f, PLUM, PLUM_DARK, pose);
  CreatureKit::DrawEyes(canvas, {c + Vec3{-0.33f, 0.18f, 0} * s, c + Vec3{0.33f, 0.18f, 0} * s},
                        s * 0.22f, pose);
  CreatureKit::DrawMouth(canvas, c + Vec3{0, -0.33f, 0} * s, s * 0.6f, pose);
}

void DrawTyrant(Canvas& canvas, const CreaturePose& pose, float s) {
  const Vec3 c = pose.center;
  CreatureKit::DrawGlow(canvas, c, s * 2.4f, Color::Rgb(0xFF7A4A), pose);
  // A crown of spikes.
  constexpr int SPIKES = 7;
  for (int i = 0; i < SPIKES; ++i) {
    // The spikes fan out over the top of the head from 27 to 153 degrees, and the middle one, i =
    // 3, points straight up at 90.
    const float a = 3.1416f * (0.15f + 0.7f * float(i) / (SPIKES - 1));
    const Vec3 dir{std::cos(a), std::sin(a), 0};
    const Vec3 side{-dir.y, dir.x, 0};
    // Wind-up pushes the tips from 1.35 to 1.5 sizes out while the bases stay at 0.8, inside the
    // body that is drawn over them later.
    const float length = 1.35f + 0.15f * pose.windUp;
    canvas.FillPolygon({c + (dir * 0.8f + side * 0.16f) * s, c + dir * (length * s),
                        c + (dir * 0.8f - side * 0.16f) * s},
                       Shade(GOLD, pose));
  }
  // Fists.
  for (const float side : {-1.0f, 1.0f}) {
    const float lift = 0.5f * pose.windUp - 0.25f * pose.recoil;
    canvas.FillCircle(c + Vec3{side * 1.05f, -0.35f + lift, 0} * s, s * 0.28f,
                      Shade(CRIMSON_DARK, pose));
  }
  CreatureKit::DrawBody(canvas, c, s * 1.05f, s * 0.95f, CRIMSON, CRIMSON_DARK, pose);
  CreatureKit::DrawEyes(
      canvas,
      {c + Vec3{-0.4f, 0.12f, 0} * s, c + Vec3{0, 0.34f, 0} * s, c + Vec3{0.4f, 0.12f, 0} * s},
      s * 0.18f, pose);
  CreatureKit::DrawMouth(canvas, c + Vec3{0, -0.38f, 0} * s, s * 0.75f, pose);
}

void DrawBlock(Canvas& canvas, const CreaturePose& pose, float s) {
  const Vec3 c = pose.center;
  CreatureKit::DrawGlow(canvas, c, s * 1.8f, MOSS, pose);
  // A hit swells the block evenly: at a hurt of 0.6 it is 1.06 times as large. The moss is scaled
  // by the same factor so that it stays on the top edge, while the eyes, brows and mouth keep
  // their places.
  const float squash = 1 + 0.1f * pose.hurt;
  // The dark box is 6 percent larger than the one painted over it, and what shows around the edge
  // is the outline.
  canvas.FillPolygon(RoundedBox(c, s * 1.06f * squash, s * 0.3f), Shade(STONE_DARK, pose));
  canvas.FillPolygon(RoundedBox(c, s * squash, s * 0.26f), Shade(STONE, pose));
  // Cracks and a cap of moss.
  canvas.DrawPolyline(
      {c + Vec3{0.55f, -0.9f, 0} * s, c + Vec3{0.35f, -0.55f, 0} * s, c + Vec3{0.5f, -0.3f, 0} * s},
      s * 0.05f, Shade(STONE_DARK, pose));
  canvas.FillPolygon(Polygon(c,
                             {{-1, 0.62f, 0},
                              {-0.6f, 0.82f, 0},
                              {-0.1f, 0.7f, 0},
                              {0.4f, 0.86f, 0},
                              {1, 0.66f, 0},
                              {1, 1, 0},
                              {-1, 1, 0}},
                             s * squash),
                     Shade(MOSS, pose));
  CreatureKit::DrawEyes(canvas, {c + Vec3{-0.36f, 0.1f, 0} * s, c + Vec3{0.36f, 0.1f, 0} * s},
                        s * 0.2f, pose);
  // Heavy brows.
  for (const float side : {-1.0f, 1.0f}) {
    canvas.DrawPolyline(
        {c + Vec3{side * 0.16f, 0.32f, 0} * s, c + Vec3{side * 0.56f, 0.42f, 0} * s}, s * 0.1f,
        Shade(STONE_DARK, pose));
  }
  CreatureKit::DrawMouth(canvas, c + Vec3{0, -0.45f, 0} * s, s * 0.55f, pose);
}

Color BulletColor(NEW_BULLET_TYPE type, float time) {
  switch (type) {
    case NEW_BULLET_TYPE::ChangeBallColor:
      // Steps to the next ball colour six times a second and wraps round: at time 0.5 the index is
      // 3 modulo the number of colours.
      return Palette::Ball(int(time * 6) % Palette::BALL_COLORS);
    case NEW_BULLET_TYPE::AutoChangeColor:
      return Mix(Color::Rgb(0xFF4FD8), Color::Rgb(0x8C5BFF), 0.5f + 0.5f * std::sin(time * 9));
    case NEW_BULLET_TYPE::IceCover:
      return Color::Rgb(0x9FE8FF);
    // Leaves the switch for the plain orange below, which a projectile without a Bullet component
    // gets too.
    case NEW_BULLET_TYPE::None:
      break;
  }
  return Color::Rgb(0xFF8A2A);
}

// Points behind a projectile along its flight, nearest first.
std::vector<Vec3> Trail(const Vec3& at, const Vec3& heading, float length) {
  std::vector<Vec3> points;
  // Counting from 1 leaves out the projectile's own position. A length of 1 along a unit heading
  // gives points 0.1 apart, the last a full length behind.
  for (std::size_t i = 1; i <= TRAIL_POINTS; ++i) {
    points.push_back(at - heading * (length * float(i) / float(TRAIL_POINTS)));
  }
  return points;
}

}  // namespace

void BossCreatureView::Draw(Canvas& canvas) {
  CreaturePose pose = CreatureKit::ReadCreaturePose(*gameObject());
  // Beaten but not yet down (the reward is on its way, or the second form is coming): it
  // stops bobbing and stays dazed.
  const BossA1* boss = gameObject()->GetComponent<BossA1>();
  // A negative dying or morph means that animation is not running; once either starts, it has the
  // pose to itself. An object with no BossA1 skips this block.
  if (boss && boss->isDead && pose.dying < 0 && pose.morph < 0) {
    pose.hurt = std::max(pose.hurt, 0.6f);
    // The centre already contains the bob, so it has to be taken out before the bob is cleared.
    pose.center = pose.center - Vec3{0, pose.bob, 0};
    pose.bob = 0;
  }
  CreatureKit::DrawShadow(canvas, pose.center, size, pose);
  switch (style) {
    case Style::Gloomcap:
      DrawGloomcap(canvas, pose, size);
      CreatureKit::DrawDeathBurst(canvas, pose.center, size, Color::Rgb(0xC59BFF), pose);
      break;
    case Style::Tyrant:
      DrawTyrant(canvas, pose, size);
      CreatureKit::DrawDeathBurst(canvas, pose.center, size, Color::Rgb(0xFFB14A), pose);
      break;
    case Style::Block:
      DrawBlock(canvas, pose, size);
      CreatureKit::DrawDeathBurst(canvas, pose.center, size, MOSS, pose);
      break;
  }
  // Comes last so that the change of form is painted over the whole creature.
  CreatureKit::DrawMorph(canvas, pose.center, size, pose);
}

void HaloView::Draw(Canvas& canvas) {
  const Vec3 c = gameObject()->Position();
  const float t = gameObject()->world().Time();
  canvas.FillCircle(c, radius * 1.25f, Color::Rgb(0xFFF2A8, 0.12f));
  constexpr int BEADS = 10;
  for (int i = 0; i < BEADS; ++i) {
    const float a = TWO_PI * float(i) / BEADS + t * 0.8f;
    // The height is squeezed to 0.35, so the circle looks like a ring seen at a slant. With a
    // radius of 0.7 it floats 0.77 above the centre and is 0.245 high to either side.
    canvas.FillCircle(
        c + Vec3{std::cos(a) * radius, std::sin(a) * radius * 0.35f + radius * 1.1f, 0}, 0.06f,
        Color::Rgb(0xFFE070, 0.9f));
  }
}

void BulletView::Draw(Canvas& canvas) {
  const GameObject* obj = gameObject();
  const Bullet* bullet = obj->GetComponent<Bullet>();
  const float t = obj->world().Time();
  const Color color = BulletColor(bullet ? bullet->nEW_BULLET_TYPE : NEW_BULLET_TYPE::None, t);
  const Vec3 at = obj->Position();
  if (bullet) {
    // A quarter of a second of flight trails behind.
    const Vec3 heading{bullet->_dir.x, bullet->_dir.y, 0};
    const std::vector<Vec3> trail = Trail(at, heading, bullet->speed * 0.25f);
    for (std::size_t i = 0; i < trail.size(); ++i) {
      // Runs from 10/11 at the nearest point down to 1/11 at the farthest, shrinking and thinning
      // the trail together.
      const float fade = 1 - float(i + 1) / float(TRAIL_POINTS + 1);
      canvas.FillCircle(trail[i], radius * (0.3f + 0.6f * fade), color.WithAlpha(0.45f * fade));
    }
  }
  canvas.FillCircle(at, radius * 1.6f, color.WithAlpha(0.25f));
  canvas.FillCircle(at, radius, color);
  canvas.FillCircle(at + Vec3{-radius * 0.3f, radius * 0.3f, 0}, radius * 0.4f,
                    Mix(color, WHITE, 0.7f));
}

void RocketView::Draw(Canvas& canvas) {
  const GameObject* obj = gameObject();
  const Rocket* rocket = obj->GetComponent<Rocket>();
  const Vec3 at = obj->Position();
  // Without a Rocket component it is drawn pointing up. The heading is taken as a unit vector,
  // since the hull, flame and fins are all measured along it.
  const Vec3 dir = rocket ? rocket->heading : Vec3{0, 1, 0};
  const Vec3 side{-dir.y, dir.x, 0};
  const std::vector<Vec3> smoke = Trail(at - dir * 0.3f, dir, 1.6f);
  for (std::size_t i = 0; i < smoke.size(); ++i) {
    const float fade = 1 - float(i + 1) / float(TRAIL_POINTS + 1);
    // The radius grows as the fade falls, from about 0.09 to 0.21, so the smoke spreads while it
    // thins out.
    canvas.FillCircle(smoke[i], 0.08f + 0.14f * (1 - fade), Color::Rgb(0xC9C9C9, 0.5f * fade));
  }
  // Swings between 0.6 and 1, which moves the flame's tip between 0.51 and 0.65 behind the centre.
  const float flicker = 0.8f + 0.2f * std::sin(obj->world().Time() * 40);
  canvas.FillPolygon({at - dir * 0.3f + side * 0.1f, at - dir * (0.3f + 0.35f * flicker),
                      at - dir * 0.3f - side * 0.1f},
                     Color::Rgb(0xFFB02A));
  canvas.FillPolygon(
      {at + dir * 0.35f, at + side * 0.12f - dir * 0.05f, at + side * 0.12f - dir * 0.3f,
       at - side * 0.12f - dir * 0.3f, at - side * 0.12f - dir * 0.05f},
      Color::Rgb(0xE7ECF2));
  canvas.FillPolygon(
      {at + dir * 0.35f, at + side * 0.12f + dir * 0.1f, at - side * 0.12f + dir * 0.1f},
      Color::Rgb(0xD8343F));
  for (const float s : {-1.0f, 1.0f}) {
    canvas.FillPolygon(
        {at + side * (s * 0.12f) - dir * 0.15f, at + side * (s * 0.24f) - dir * 0.34f,
         at + side * (s * 0.12f) - dir * 0.3f},
        Color::Rgb(0xD8343F));
  }
}

void CageView::Draw(Canvas& canvas) {
  const World& w = gameObject()->world();
  // Goes from 0 to 1 in a quarter of a second after born, so the maker has to set born to the
  // current time. Meanwhile the bars draw in from 1.6 times the radius to the radius itself and
  // become visible.
  const float close = Clamp01((w.Time() - born) / 0.25f);
  const float r = radius * (1.6f - 0.6f * close);
  const Vec3 c = gameObject()->Position();
  const Color bar = Color::Rgb(0x9FE8FF, 0.85f * close);
  constexpr int BARS = 7;
  for (int i = 0; i < BARS; ++i) {
    // Dividing by one less than the count puts the first and last bars exactly on the cage's
    // edges.
    const float x = -r + 2 * r * float(i) / (BARS - 1);
    canvas.DrawPolyline({c + Vec3{x, -r, 0}, c + Vec3{x, r, 0}}, 0.07f, bar);
  }
  for (const float y : {-r, r}) {
    canvas.DrawPolyline({c + Vec3{-r - 0.05f, y, 0}, c + Vec3{r + 0.05f, y, 0}}, 0.12f, bar);
  }
  canvas.FillRect(c, 2 * r, 2 * r, 0, Color::Rgb(0xBFEFFF, 0.12f * close));
}

void BossIntroView::Draw(Canvas& canvas) {
  const float t = gameObject()->world().Time() - born;
  // In quickly, pulsing while it waits, out over its last second.
  const float alpha = Clamp01(t / 0.3f) * Clamp01(seconds - t);
  if (alpha <= 0) {
    return;
  }
  const Vec3 c = gameObject()->Position();
  const float pulse = 1 + 0.08f * std::sin(t * 9);
  // Only the height of the band pulses, so its ends stay where they are.
  canvas.FillRect(c, 12, 1.9f * pulse, 0, Color::Rgb(0x2A0A12, 0.7f * alpha));
  canvas.DrawText("BOSS!", c + Vec3{0.06f, -0.06f, 0}, 1.1f * pulse,
                  Color::Rgb(0x000000, 0.5f * alpha));
  canvas.DrawText("BOSS!", c, 1.1f * pulse, Color::Rgb(0xFF4A5A, alpha));
  canvas.DrawText("it comes for your chains", c - Vec3{0, 1.25f, 0}, 0.38f,
                  Color::Rgb(0xFFE0B0, alpha));
}
