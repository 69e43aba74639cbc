/*
 * Paints the thrower, the towers, the flowers and the shots from plain shapes, anew on each Draw.
 * The views keep no animation state: each reads the object's position, its animator, skeleton or
 * shot component and the world clock, and derives every offset from them. Later shapes cover
 * earlier ones, so the order of the calls is part of the picture: shadows come first, then
 * outlines, fills and faces. Motions that belong to an action run on the action's own time, and
 * idle motions mostly on the world clock.
 */
#include "scenes/HazardViews.h"

#include <cmath>
#include <vector>

#include "bosses/Boss1.h"
#include "bosses/FlowerShot.h"
#include "bosses/SpentShot.h"
#include "bosses/Tower.h"
#include "engine/Animator.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "scenes/Palette.h"
#include "scenes/ShotTrail.h"
#include "session/BallShooter.h"

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 2 * PI;

constexpr Color WHITE = Color(1, 1, 1, 1);
constexpr Color PUPIL = Color::Rgb(0x15191F);
constexpr Color OUTLINE = Color::Rgb(0x1A1420);
constexpr Color SHADOW = Color(0, 0, 0, 0.3f);
constexpr Vec3 SHADOW_SHIFT{0.06f, -0.08f, 0};

// The thrower: plum iron with brass, apart from the cannon's gunmetal.
constexpr Color PLUM_DARK = Color::Rgb(0x33254A);
constexpr Color PLUM = Color::Rgb(0x5A4282);
constexpr Color PLUM_LIGHT = Color::Rgb(0x8E74BF);
constexpr Color BRASS = Color::Rgb(0xE69F00);
constexpr Color BRASS_DARK = Color::Rgb(0xA8740A);
constexpr Color GLOW = Color::Rgb(0xFFD86B);
constexpr Color HIDDEN_GREY = Color::Rgb(0x8A8FA0);

constexpr Color STONE_DARK = Color::Rgb(0x4A4642);
constexpr Color STONE = Color::Rgb(0x77716A);
constexpr Color BRICK_DARK = Color::Rgb(0x7A2E1E);
constexpr Color BRICK = Color::Rgb(0xB04A2C);
constexpr Color FLAME = Color::Rgb(0xFF9A1F);
constexpr Color FLAME_CORE = Color::Rgb(0xFFE37A);
constexpr Color FROST_DARK = Color::Rgb(0x2C5C7A);
constexpr Color FROST = Color::Rgb(0x5FA7CF);
constexpr Color ICE = Color::Rgb(0xCFF4FF);

constexpr Color STEM = Color::Rgb(0x2F8F4E);
constexpr Color LEAF = Color::Rgb(0x46B866);
constexpr Color PETAL = Color::Rgb(0xF06AA8);
constexpr Color PETAL_LIGHT = Color::Rgb(0xFFB3D6);
constexpr Color FACE = Color::Rgb(0xFFD24A);
constexpr Color MOUTH = Color::Rgb(0x8A2340);

constexpr float IDLE_CYCLE = 1.6f;

// Returns the outline as points going counter-clockwise, without repeating the first at the end.
// With radii 2 and 1, no turn and 4 segments they are (2,0), (0,1), (-2,0) and (0,-1) around the
// centre.
std::vector<Vec3> Ellipse(const Vec3& c, float rx, float ry, float turn = 0, int segments = 24) {
  std::vector<Vec3> points;
  points.reserve(std::size_t(segments));
  const float cs = std::cos(turn), sn = std::sin(turn);
  for (int i = 0; i < segments; ++i) {
    const float a = TWO_PI * float(i) / float(segments);
    const float x = rx * std::cos(a), y = ry * std::sin(a);
    // The point is found on an upright ellipse first and then rotated by turn, in radians. Turning
    // the angle a instead would only slide the points along the same upright ellipse.
    points.push_back(c + Vec3{x * cs - y * sn, x * sn + y * cs, 0});
  }
  return points;
}

// A unit vector from `from` toward the cannon (straight down when there is none).
Vec3 TowardCannon(const Vec3& from) {
  if (const BallShooter* cannon = BallShooter::instance.Get()) {
    Vec3 d = cannon->gameObject()->Position() - from;
    // Depth is dropped before measuring, so an object lying nearer or farther than the cannon
    // still gets a full-length direction in the plane.
    d.z = 0;
    const float length = d.Length();
    // Keeps a position right on the cannon from dividing by zero; it falls through to straight
    // down.
    if (length > 0.001f) {
      return d / length;
    }
  }
  return {0, -1, 0};
}

// An eye whose pupil turns toward the cannon; `lid` closes it from the top (0 open, 1 shut).
void Eye(Canvas& canvas, const Vec3& at, float radius, float lid = 0) {
  const Vec3 look = TowardCannon(at);
  canvas.FillCircle(at, radius * 1.12f, OUTLINE);
  canvas.FillCircle(at, radius, WHITE);
  // The pupil's far edge reaches 0.42 + 0.5 = 0.92 of the radius, so it stays inside the white
  // whichever way the eye looks.
  canvas.FillCircle(at + look * (radius * 0.42f), radius * 0.5f, PUPIL);
  canvas.FillCircle(at + look * (radius * 0.42f) + Vec3{-0.3f, 0.3f, 0} * radius, radius * 0.16f,
                    WHITE);
  if (lid > 0) {
    // The height grows and the centre sinks together, which keeps the upper edge fixed at 1.1
    // radii. With a lid of 0.25 the bar runs from 1.1 down to 0.6 radii above the centre; with 1
    // it reaches 0.9 below it.
    canvas.FillRect(at + Vec3{0, radius * (1.1f - lid), 0}, radius * 2.3f, radius * 2 * lid, 0,
                    OUTLINE);
  }
}

// The animator's state and the time spent in it (idle when there is no animator).
struct Pose {
  bool firing = false;
  float time = 0;
};

Pose PoseOf(const GameObject& obj) {
  Pose pose;
  if (const auto* animator = obj.GetComponent<Animator>()) {
    pose.firing = animator->IsInState("fire");
    // At rest this is the world clock, not the time since idle began. The value therefore measures
    // progress through a state only while firing is true.
    pose.time = pose.firing ? animator->StateTime() : obj.world().Time();
  } else {
    pose.time = obj.world().Time();
  }
  return pose;
}

// Swings between -height and +height once per IDLE_CYCLE: zero at time 0, the top at 0.4 seconds,
// the bottom at 1.2.
float Bob(float time, float height) {
  return height * std::sin(TWO_PI * time / IDLE_CYCLE);
}

// A gear with `teeth`, turned `angle` radians.
void Gear(Canvas& canvas, const Vec3& c, float radius, float angle, int teeth, Color color) {
  for (int i = 0; i < teeth; ++i) {
    const float a = angle + TWO_PI * float(i) / float(teeth);
    // The teeth are squares centred on the rim, and the disc drawn afterwards hides their inner
    // parts. The angle is converted because FillRect turns by degrees while the sine and cosine
    // take radians.
    canvas.FillRect(c + Vec3{std::cos(a), std::sin(a), 0} * radius, radius * 0.45f, radius * 0.45f,
                    a * 180 / PI, color);
  }
  canvas.FillCircle(c, radius, color);
  canvas.FillCircle(c, radius * 0.4f, PLUM_DARK);
}

// Colours the balls in the hopper after the type the thrower holds. An ordinary type doubles as
// the palette index, so it must pass the check before the cast; special types other than black,
// and an object without a Boss1, give grey.
Color ThrownBallColor(const GameObject& obj) {
  const Boss1* thrower = obj.GetComponent<Boss1>();
  if (thrower && IsOrdinaryColor(thrower->ballType)) {
    return Palette::Ball(int(thrower->ballType));
  }
  if (thrower && thrower->ballType == SphereType::Black) {
    return Color::Rgb(0x2A2A30);
  }
  return HIDDEN_GREY;
}

}  // namespace

// ---- the thrower --------------------------------------------------------------------------

void ThrowerView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Pose pose = PoseOf(obj);
  // Wind-up until the ball leaves, then a kick upward that settles.
  float windUp = 0, kick = 0;
  // The two values are never above zero together: windUp climbs to 1 at THROW_DELAY and drops to 0
  // just after it, when kick takes over. The kick peaks 0.175 seconds after the release and is
  // back at 0 after 0.35, before the state ends.
  if (pose.firing) {
    windUp = Clamp01(pose.time / Boss1::THROW_DELAY);
    if (pose.time > Boss1::THROW_DELAY) {
      windUp = 0;
      kick = std::sin(PI * Clamp01((pose.time - Boss1::THROW_DELAY) / 0.35f));
    }
  }
  const Vec3 foot = obj.Position();
  // The bob runs on the world clock, not on the pose's time, so the body does not jump when firing
  // starts or ends.
  const Vec3 c = foot + Vec3{0, Bob(obj.world().Time(), 0.05f) + 0.14f * kick, 0};
  // The shake grows with the wind-up to at most 0.025 units either way and stops at the release.
  // It moves the body alone.
  const float shake = windUp > 0 ? 0.025f * std::sin(obj.world().Time() * 90) * windUp : 0;
  const Vec3 body = c + Vec3{shake, 0, 0};

  // Placed from the foot rather than the bobbing body, so the shadow lies still while the thrower
  // hovers above it.
  canvas.FillPolygon(Ellipse(foot + Vec3{0, -1.05f, 0}, 0.9f, 0.14f), SHADOW);

  // The chute, pointing down where balls leave; it glows as the throw winds up.
  const std::vector<Vec3> chute = {body + Vec3{-0.42f, -0.45f, 0}, body + Vec3{0.42f, -0.45f, 0},
                                   body + Vec3{0.24f, -0.95f, 0}, body + Vec3{-0.24f, -0.95f, 0}};
  canvas.FillPolygon(chute, PLUM_DARK);
  canvas.FillRect(body + Vec3{0, -0.95f, 0}, 0.62f, 0.12f, 0, BRASS);
  if (windUp > 0) {
    // The glow sits 1.0 below the body, the same offset as the point where balls leave in the
    // hazard templates; move both together. Its radius grows from 0.2 to 0.45 over the wind-up.
    canvas.FillCircle(body + Vec3{0, -1.0f, 0}, 0.2f + 0.25f * windUp,
                      GLOW.WithAlpha(0.35f + 0.45f * windUp));
    canvas.FillCircle(body + Vec3{0, -1.0f, 0}, 0.14f, WHITE.WithAlpha(0.8f * windUp));
  }

  // Gears on both sides turn at rest and spin up while winding.
  const float spin = obj.world().Time() * (1.5f + 10 * windUp);
  Gear(canvas, body + Vec3{-0.78f, -0.05f, 0}, 0.22f, spin, 8, BRASS_DARK);
  Gear(canvas, body + Vec3{0.78f, -0.05f, 0}, 0.22f, -spin, 8, BRASS_DARK);

  // The body: a rounded iron box with rivets.
  canvas.FillRect(body + SHADOW_SHIFT, 1.5f, 1.0f, 0, SHADOW);
  // An outline is the same shape drawn slightly larger underneath: 0.06 wider and higher here,
  // which leaves a rim of 0.03 on each side.
  canvas.FillRect(body, 1.56f, 1.06f, 0, OUTLINE);
  canvas.FillRect(body, 1.5f, 1.0f, 0, PLUM);
  canvas.FillRect(body + Vec3{0, 0.36f, 0}, 1.5f, 0.2f, 0, PLUM_LIGHT);
  canvas.FillRect(body + Vec3{0, -0.4f, 0}, 1.5f, 0.12f, 0, BRASS_DARK);
  for (const float x : {-0.66f, 0.66f}) {
    for (const float y : {-0.26f, 0.2f}) {
      canvas.FillCircle(body + Vec3{x, y, 0}, 0.045f, PLUM_LIGHT);
    }
  }

  // The hopper: a glass dome of the balls it throws.
  const Color ball = ThrownBallColor(obj);
  const Vec3 dome = body + Vec3{0, 0.72f, 0};
  canvas.FillCircle(dome, 0.5f, OUTLINE);
  canvas.FillCircle(dome, 0.46f, Color::Rgb(0x9FD8FF, 0.25f));
  for (const Vec3& offset : {Vec3{-0.17f, -0.12f, 0}, Vec3{0.17f, -0.12f, 0}, Vec3{0, 0.14f, 0}}) {
    // The balls sink by up to 0.08 during the wind-up, as if one were being drawn into the chute,
    // and are back in place once it has left.
    const Vec3 at = dome + offset + Vec3{0, -0.08f * windUp, 0};
    canvas.FillCircle(at, 0.16f, ball);
    canvas.FillCircle(at + Vec3{-0.05f, 0.05f, 0}, 0.05f, WHITE.WithAlpha(0.6f));
  }
  canvas.FillCircle(dome + Vec3{-0.2f, 0.2f, 0}, 0.09f, WHITE.WithAlpha(0.5f));
  canvas.FillRect(dome + Vec3{0, -0.42f, 0}, 1.0f, 0.12f, 0, BRASS);

  // The face: eyes under a frowning brow, and a grille of a mouth that opens as it throws.
  const float lid = 0.25f - 0.25f * windUp;
  Eye(canvas, body + Vec3{-0.32f, 0.08f, 0}, 0.17f, lid);
  Eye(canvas, body + Vec3{0.32f, 0.08f, 0}, 0.17f, lid);
  canvas.DrawPolyline({body + Vec3{-0.55f, 0.34f, 0}, body + Vec3{-0.15f, 0.24f, 0}}, 0.07f,
                      OUTLINE);
  canvas.DrawPolyline({body + Vec3{0.55f, 0.34f, 0}, body + Vec3{0.15f, 0.24f, 0}}, 0.07f, OUTLINE);
  // Since only one of the two values is above zero at a time, the larger is whichever is under
  // way. The mouth opens from 0.1 to 0.22 for the wind-up and again for the kick.
  const float open = 0.1f + 0.12f * std::max(windUp, kick);
  canvas.FillRect(body + Vec3{0, -0.22f, 0}, 0.56f, open, 0, OUTLINE);
  for (const float x : {-0.18f, 0.0f, 0.18f}) {
    canvas.FillRect(body + Vec3{x, -0.22f, 0}, 0.04f, open, 0, PLUM_LIGHT);
  }
}

// ---- the towers ---------------------------------------------------------------------------

void TowerView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Pose pose = PoseOf(obj);
  // One flag picks the colours here and the shape of the crown further down; everything else is
  // the same for both kinds.
  const bool fire = kind == Kind::Fire;
  const Color dark = fire ? BRICK_DARK : FROST_DARK;
  const Color wall = fire ? BRICK : FROST;
  const Color glow = fire ? FLAME : ICE;
  // Rises and falls within 0.4 seconds, with its peak at 0.2. The firing state lasts 0.5, so the
  // muzzle is back in place before the tower returns to idle.
  const float recoil = pose.firing ? std::sin(PI * Clamp01(pose.time / 0.4f)) : 0;
  const float now = obj.world().Time();

  // The foot and the column stand upright however the turret is turned.
  const Vec3 head = obj.Position();
  canvas.FillPolygon(Ellipse(head + Vec3{0, -1.3f, 0}, 0.85f, 0.14f), SHADOW);
  canvas.FillPolygon({head + Vec3{-0.75f, -1.3f, 0}, head + Vec3{0.75f, -1.3f, 0},
                      head + Vec3{0.55f, -0.95f, 0}, head + Vec3{-0.55f, -0.95f, 0}},
                     STONE_DARK);
  canvas.FillRect(head + Vec3{0, -0.62f, 0}, 0.86f, 0.7f, 0, OUTLINE);
  canvas.FillRect(head + Vec3{0, -0.62f, 0}, 0.8f, 0.66f, 0, wall);
  // Draws three courses of masonry at heights -0.85, -0.63 and -0.41. The upright joint alternates
  // between left and right so that the courses look staggered.
  for (int row = 0; row < 3; ++row) {
    const float y = -0.85f + 0.22f * float(row);
    canvas.FillRect(head + Vec3{0, y, 0}, 0.8f, 0.03f, 0, dark);
    const float x = row % 2 == 0 ? -0.12f : 0.14f;
    canvas.FillRect(head + Vec3{x, y + 0.11f, 0}, 0.03f, 0.2f, 0, dark);
  }
  canvas.FillRect(head + Vec3{0, -0.96f, 0}, 1.0f, 0.1f, 0, STONE);

  // The muzzle along the throw line, pulled back by the recoil.
  Vec3 aim{0, 1, 0};
  // Without a Tower, or with both points in one place, aim keeps its default of straight up and
  // the muzzle is still drawn.
  if (const Tower* tower = obj.GetComponent<Tower>()) {
    const Vec3 from = tower->fireTr ? tower->fireTr->Position() : head;
    const Vec3 to = tower->directionPoint ? tower->directionPoint->Position() : from + obj.Up();
    Vec3 d = to - from;
    d.z = 0;
    if (d.Length() > 0.001f) {
      aim = d / d.Length();
    }
  }
  // The throw direction turned a quarter counter-clockwise: (0,1) gives (-1,0). The muzzle's
  // corners are laid out along this pair, so the shape turns with the aim.
  const Vec3 side{-aim.y, aim.x, 0};
  // At rest the muzzle ends 0.85 from the centre, the distance of the tower's firing point in the
  // hazard templates. Full recoil draws it back to 0.67.
  const float reach = 0.85f - 0.18f * recoil;
  canvas.FillPolygon({head + side * 0.2f, head + side * 0.17f + aim * reach,
                      head - side * 0.17f + aim * reach, head - side * 0.2f},
                     OUTLINE);
  canvas.FillPolygon({head + side * 0.15f, head + side * 0.13f + aim * (reach - 0.04f),
                      head - side * 0.13f + aim * (reach - 0.04f), head - side * 0.15f},
                     STONE);
  canvas.FillCircle(head + aim * reach, 0.15f, dark);
  if (recoil > 0) {
    canvas.FillCircle(head + aim * (reach + 0.15f), 0.3f * recoil, glow.WithAlpha(0.7f));
  }

  // The turret: battlements round a single eye that watches the cannon.
  canvas.FillCircle(head + SHADOW_SHIFT, 0.52f, SHADOW);
  canvas.FillCircle(head, 0.52f, OUTLINE);
  canvas.FillCircle(head, 0.48f, wall);
  canvas.FillCircle(head + Vec3{-0.12f, 0.12f, 0}, 0.26f, WHITE.WithAlpha(0.12f));
  for (const float x : {-0.34f, 0.0f, 0.34f}) {
    canvas.FillRect(head + Vec3{x, 0.5f, 0}, 0.2f, 0.2f, 0, dark);
  }
  // Half-lidded at rest and wide open for as long as the recoil lasts, with nothing in between.
  Eye(canvas, head + Vec3{0, -0.02f, 0}, 0.2f, recoil > 0 ? 0 : 0.3f);

  // The crown: flickering flames, or ice crystals that glint.
  for (int i = 0; i < 3; ++i) {
    const float x = -0.3f + 0.3f * float(i);
    // The offset of 2.1 radians per spike keeps the three out of step, so they do not flare or
    // glint together. The result runs from 0 to 1, which lets it serve as an alpha below.
    const float flicker = 0.5f + 0.5f * std::sin(now * 9 + float(i) * 2.1f);
    const Vec3 base = head + Vec3{x, 0.62f, 0};
    if (fire) {
      const float h = 0.28f + 0.12f * flicker + 0.2f * recoil;
      canvas.FillPolygon({base + Vec3{-0.1f, 0, 0}, base + Vec3{0.1f, 0, 0}, base + Vec3{0, h, 0}},
                         FLAME);
      canvas.FillPolygon(
          {base + Vec3{-0.05f, 0, 0}, base + Vec3{0.05f, 0, 0}, base + Vec3{0, h * 0.6f, 0}},
          FLAME_CORE);
    } else {
      // The middle crystal is the tallest, 0.4 against 0.3 at rest. Unlike the flames, the
      // crystals keep their height apart from the recoil; the flicker shows only in their glint.
      const float h = 0.3f + 0.1f * float(i % 2) + 0.15f * recoil;
      // The second corner lies above the line between its neighbours and notches the base, so the
      // corners have to stay in this order.
      canvas.FillPolygon({base + Vec3{-0.08f, 0, 0}, base + Vec3{0, h * 0.3f, 0},
                          base + Vec3{0.08f, 0, 0}, base + Vec3{0, h, 0}},
                         ICE);
      canvas.FillCircle(base + Vec3{0, h * 0.7f, 0}, 0.03f, WHITE.WithAlpha(flicker));
    }
  }
}

// ---- the flower ---------------------------------------------------------------------------

void FlowerView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  float open = 0;
  float sway = 0;
  if (const auto* skeleton = obj.GetComponent<SkeletonAnimation>()) {
    const float t = skeleton->TrackTime(0);
    if (skeleton->GetCurrent(0) == "ban") {
      // Reaches 1 at 0.3 seconds and is 0 again at 0.6, the length the template gives to "ban".
      // While it runs sway stays 0, and outside it open stays 0, so the two motions never mix.
      open = std::sin(PI * Clamp01(t / 0.6f));
    } else {
      sway = std::sin(TWO_PI * t / IDLE_CYCLE);
    }
  }
  // The root never moves; only the head sways and lifts. The stem ends at the head and is thereby
  // bent along with it.
  const Vec3 root = obj.Position() + Vec3{0, -1.1f, 0};
  const Vec3 head = obj.Position() + Vec3{0.08f * sway, 0.05f * open, 0};

  canvas.FillPolygon(Ellipse(root, 0.55f, 0.12f), SHADOW);
  canvas.DrawPolyline({root, root + Vec3{0.05f * sway, 0.5f, 0}, head}, 0.12f, STEM);
  // The sign mirrors both the leaf's side and its turn, so one formula serves the pair.
  for (const float s : {-1.0f, 1.0f}) {
    const Vec3 at = root + Vec3{0.22f * s, 0.32f, 0};
    canvas.FillPolygon(Ellipse(at, 0.26f, 0.1f, s * (0.5f + 0.1f * sway)), LEAF);
  }

  // Eight petals that fling open as it shoots.
  constexpr int PETALS = 8;
  // Distance of the petals' centres from the head, from 0.5 at rest to 0.68 when fully open. Their
  // inner ends stay hidden because the face is drawn over them.
  const float spread = 0.5f + 0.18f * open;
  const float turn = 0.15f * sway;
  for (int i = 0; i < PETALS; ++i) {
    // The same angle places a petal and turns its long side outward, so it points away from the
    // face at any sway.
    const float a = turn + TWO_PI * float(i) / PETALS;
    const Vec3 dir{std::cos(a), std::sin(a), 0};
    canvas.FillPolygon(Ellipse(head + dir * spread, 0.3f, 0.17f, a), OUTLINE);
    // The two colours alternate all the way round only because the number of petals is even.
    canvas.FillPolygon(Ellipse(head + dir * spread, 0.27f, 0.14f, a), i % 2 ? PETAL : PETAL_LIGHT);
  }
  canvas.FillCircle(head, 0.46f, OUTLINE);
  canvas.FillCircle(head, 0.42f, FACE);
  canvas.FillCircle(head + Vec3{-0.12f, 0.14f, 0}, 0.14f, WHITE.WithAlpha(0.3f));
  Eye(canvas, head + Vec3{-0.15f, 0.08f, 0}, 0.11f);
  Eye(canvas, head + Vec3{0.15f, 0.08f, 0}, 0.11f);
  // A small smile at rest; a round shout as it shoots.
  if (open > 0.05f) {
    // The shout's half-height follows open, from 0.05 up to 0.14, while its width stays the same.
    canvas.FillPolygon(Ellipse(head + Vec3{0, -0.17f, 0}, 0.1f, 0.05f + 0.09f * open), MOUTH);
  } else {
    canvas.DrawPolyline(
        {head + Vec3{-0.1f, -0.14f, 0}, head + Vec3{0, -0.19f, 0}, head + Vec3{0.1f, -0.14f, 0}},
        0.04f, MOUTH);
  }
}

// ---- the shots ----------------------------------------------------------------------------

ShotView::ShotView(Kind kind) : kind(kind) {
  sortOffset = -0.2f;
}

void ShotView::DrawTrail(Canvas& canvas, float fade) const {
  // The last colour is the one for the falling flower; a new kind would fall through to it unless
  // given a line of its own.
  const Color color = kind == Kind::Fire           ? FLAME
                      : kind == Kind::Ice          ? ICE
                      : kind == Kind::HomingFlower ? FACE
                                                   : PETAL_LIGHT;
  const auto* trail = gameObject()->GetComponent<ShotTrail>();
  if (!trail) {
    return;
  }
  // Newest first: the tail widens and brightens toward the shot.
  const std::deque<Vec3>& points = trail->Points();
  const std::size_t n = points.size();
  // Written as i + 1 < n because n is unsigned: with an empty trail n - 1 would wrap to a huge
  // number. A trail of no points or one point draws nothing.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // With five points the four pieces get shares of 0.8, 0.6, 0.4 and 0.2. The width then falls
    // from 0.21 at the shot to 0.09 at the tail, and the alpha from 0.44 to 0.11 before fade is
    // applied.
    const float share = float(n - 1 - i) / float(n);
    canvas.DrawPolyline({points[i + 1], points[i]}, 0.05f + 0.2f * share,
                        color.WithAlpha(0.55f * share * fade));
  }
}

void ShotView::DrawFlowerShot(Canvas& canvas, bool armed) const {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  const float now = obj.world().Time();
  const float pulse = 0.5f + 0.5f * std::sin(now * 6);
  if (armed) {
    // Settled and ready: a ring that beckons a shot.
    canvas.FillCircle(c, 0.46f + 0.06f * pulse, Color::Rgb(0xFFE37A, 0.25f + 0.2f * pulse));
  }
  if (kind == Kind::FallingFlower) {
    // A bud on a little leaf sail while it falls; a ripe seed bomb once it rests.
    if (!armed) {
      const float tilt = 0.3f * std::sin(now * 4);
      canvas.FillPolygon(Ellipse(c + Vec3{0, 0.3f, 0}, 0.32f, 0.1f, tilt), LEAF);
    }
    canvas.FillCircle(c, 0.27f, OUTLINE);
    canvas.FillCircle(c, 0.24f, armed ? PETAL : PETAL_LIGHT);
    for (int i = 0; i < 5; ++i) {
      // Adding the clock turns the five dots slowly round the centre, at one radian per second.
      const float a = TWO_PI * float(i) / 5 + now;
      canvas.FillCircle(c + Vec3{std::cos(a), std::sin(a), 0} * 0.14f, 0.06f, PETAL_LIGHT);
    }
    canvas.FillCircle(c, 0.09f, FACE);
  } else {
    // A spinning pollen star.
    const float spin = now * 5;
    std::vector<Vec3> star;
    // Ten points whose radius alternates between 0.3 and 0.14 make a star with five tips. The
    // count has to stay even, or two long radii would meet where the outline closes.
    for (int i = 0; i < 10; ++i) {
      const float a = spin + TWO_PI * float(i) / 10;
      const float r = i % 2 == 0 ? 0.3f : 0.14f;
      star.push_back(c + Vec3{std::cos(a), std::sin(a), 0} * r);
    }
    canvas.FillPolygon(star, FACE);
    // The centre's change of colour is one sign that this kind is armed, since the star looks the
    // same and spins on either way.
    canvas.FillCircle(c, 0.11f, armed ? MOUTH : WHITE);
  }
  if (armed) {
    // The spark of the bomb it turns into.
    canvas.FillCircle(c + Vec3{0.16f, 0.2f, 0}, 0.05f + 0.03f * pulse, WHITE);
  }
}

void ShotView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  const Vec3 c = obj.Position();
  float fade = 1;
  // Fades from 1 to 0 while the spent shot rests: half of BURN_OUT gives 0.5, and the clamp holds
  // it at 0 afterwards. A shot without this component keeps a fade of 1.
  if (const auto* spent = obj.GetComponent<SpentShot>()) {
    fade = 1 - Clamp01(spent->restTime / SpentShot::BURN_OUT);
  }
  if (kind == Kind::FallingFlower || kind == Kind::HomingFlower) {
    const auto* shot = obj.GetComponent<FlowerShot>();
    // A flower shot without its FlowerShot component counts as not armed, so it is painted as one
    // still in flight, trail included.
    const bool armed = shot && shot->nobom;
    if (!armed) {
      DrawTrail(canvas, 1);
    }
    DrawFlowerShot(canvas, armed);
    // Flower shots must leave here, because the code below paints everything that is not Fire as
    // an ice shard.
    return;
  }
  DrawTrail(canvas, fade);
  const float now = obj.world().Time();
  const float flicker = 0.5f + 0.5f * std::sin(now * 25);
  if (kind == Kind::Fire) {
    canvas.FillCircle(c, 0.3f + 0.04f * flicker, FLAME.WithAlpha(0.45f * fade));
    canvas.FillCircle(c, 0.2f, FLAME.WithAlpha(fade));
    canvas.FillCircle(c, 0.11f, FLAME_CORE.WithAlpha(fade));
  } else {
    canvas.FillCircle(c, 0.28f + 0.03f * flicker, ICE.WithAlpha(0.35f * fade));
    const float spin = now * 4;
    std::vector<Vec3> shard;
    // Six points alternating between radius 0.22 and 0.1 form a shard with three tips, which turns
    // at four radians per second.
    for (int i = 0; i < 6; ++i) {
      const float a = spin + TWO_PI * float(i) / 6;
      shard.push_back(c + Vec3{std::cos(a), std::sin(a), 0} * (i % 2 == 0 ? 0.22f : 0.1f));
    }
    canvas.FillPolygon(shard, FROST.WithAlpha(fade));
    canvas.FillCircle(c, 0.08f, WHITE.WithAlpha(fade));
  }
}
