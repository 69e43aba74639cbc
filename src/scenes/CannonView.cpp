#include "scenes/CannonView.h"

#include <cmath>
#include <initializer_list>
#include <vector>

#include "chain/SphereKinds.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "scenes/CreatureKit.h"
#include "scenes/Palette.h"
#include "session/BallShooter.h"
#include "session/ShotFlight.h"

namespace {

using CreatureKit::Ellipse;

// Gunmetal with a brass trim: neutral enough that every ball colour stands out against it.
constexpr Color IRON = Color::Rgb(0x1E2530);
constexpr Color STEEL_DARK = Color::Rgb(0x333D4D);
constexpr Color STEEL = Color::Rgb(0x4F5B70);
constexpr Color STEEL_LIGHT = Color::Rgb(0x8693A8);
constexpr Color BRASS = Color::Rgb(0xE69F00);
constexpr Color BRASS_DARK = Color::Rgb(0xA8740A);
constexpr Color SHADOW = Color(0, 0, 0, 0.3f);
// Shadows fall down-right, as the balls' do.
constexpr Vec3 SHADOW_SHIFT{0.06f, -0.08f, 0};

// Seconds of one hop of the crew's cheer.
constexpr float WIN_HOP = 0.9f;
constexpr Color CREW_GREEN = Color::Rgb(0x3DB36B);
constexpr Color CREW_GREEN_DARK = Color::Rgb(0x23804A);
constexpr Color CREW_BELLY = Color::Rgb(0xA7E0B5);
constexpr int CREW_OUTLINE = 28;  // points around the crew's body, belly and shadow
constexpr Color WHITE = Color(1, 1, 1, 1);
constexpr Color PUPIL = Color::Rgb(0x15191F);

// Distance from the cannon's centre to its mouth, where the aiming guide starts.
constexpr float MOUTH = 1.15f;
constexpr float GUIDE_SPACING = 0.5f;
constexpr float GUIDE_DOT = 0.035f;
constexpr float GUIDE_WIDTH = 0.07f;
constexpr float GUIDE_ALPHA = 0.75f;

constexpr float TWO_PI = 6.2831853f;
// Lengths the character's motion is paced by (its idle cycle and its recoil).
constexpr float IDLE_CYCLE = 1.6f;
constexpr float RECOIL_TIME = 0.45f;

// Local points of `obj` in world units, optionally moved by a world offset.
std::vector<Vec3> ToWorld(const GameObject& obj, std::initializer_list<Vec3> local,
                          const Vec3& shift = {}) {
  std::vector<Vec3> points;
  points.reserve(local.size());
  for (const Vec3& p : local) {
    points.push_back(obj.TransformPoint(p) + shift);
  }
  return points;
}

// The colour the aiming guide takes from the current ball: its own for the ordinary colours,
// white for the special kinds.
Color GuideColor(const BallShooter& shooter) {
  const Sphere* ball = shooter.slots[0].sphere.Get();
  if (ball && IsOrdinaryColor(ball->type)) {
    return Palette::Ball(int(ball->type));
  }
  return WHITE;
}

bool IsRailCannon(const BallShooter& shooter) {
  return shooter.type == ShooterType::Up || shooter.type == ShooterType::Down;
}

}  // namespace

// ---- the cannon -----------------------------------------------------------------------------

void CannonView::Draw(Canvas& canvas) {
  const BallShooter* shooter = gameObject()->GetComponent<BallShooter>();
  DrawAimingGuide(canvas);
  if (shooter && IsRailCannon(*shooter)) {
    DrawCarriage(canvas);
  } else {
    DrawBarrel(canvas);
  }
}

void CannonView::DrawAimingGuide(Canvas& canvas) const {
  const BallShooter* shooter = gameObject()->GetComponent<BallShooter>();
  World& w = gameObject()->world();
  // A mouse shows its aim all the time; a finger only while it is down.
  const bool aiming = w.input.PointerHeld() || (shooter && shooter->pointerHovers);
  if (!shooter || !aiming || shooter->isCannonPointerDown || w.input.PointerOverInterface() ||
      !shooter->slots[0].sphere) {
    return;
  }
  const Vec3 target = w.ScreenToWorld(w.input.PointerScreen());
  const Board board = ReadBoard(w);
  const ShotFlight planner(board);
  const CannonReading& cannon = board.cannon;
  Vec3 direction{0, 1, 0};
  Vec3 from;
  if (IsRailCannon(*shooter)) {
    from = planner.StartFor(direction, target.x);
    DrawRailGhost(canvas, {target.x, cannon.root.y, 0});
  } else {
    const Vec3 toTarget{target.x - cannon.root.x, target.y - cannon.root.y, 0};
    const float distance = toTarget.Length();
    if (distance <= MOUTH) {
      return;  // on the cannon itself: a press there swaps
    }
    direction = toTarget / distance;
    from = planner.StartFor(direction, 0);
  }
  // Where the shot would be when it first touches something, by the same flight cast the
  // built-in player trusts; a shot that touches nothing runs to the edge of the board.
  const ShotHit hit = planner.Cast(from, direction);
  const Vec3 end = hit.kind == ShotHit::Kind::None
                       ? from + direction * (hit.time * cannon.shotSpeed)
                       : hit.shotAt;
  const Color color = GuideColor(*shooter);
  const float length = Distance(from, end);
  canvas.DrawPolyline({from, end}, GUIDE_WIDTH * 2.2f, IRON.WithAlpha(GUIDE_ALPHA * 0.5f));
  canvas.DrawPolyline({from, end}, GUIDE_WIDTH, color.WithAlpha(GUIDE_ALPHA));
  for (float s = GUIDE_SPACING; s < length; s += GUIDE_SPACING) {
    canvas.FillCircle(from + direction * s, GUIDE_DOT, WHITE.WithAlpha(GUIDE_ALPHA));
  }
  if (hit.kind != ShotHit::Kind::None) {
    // The marker: a ring the size of the shot where it lands.
    const float r = ShotFlight::SHOT_RADIUS;
    canvas.FillCircle(end, r + 0.05f, IRON.WithAlpha(0.55f));
    canvas.FillCircle(end, r, color.WithAlpha(0.9f));
    canvas.FillCircle(end, r * 0.55f, WHITE.WithAlpha(0.85f));
  }
}

void CannonView::DrawRailGhost(Canvas& canvas, const Vec3& at) const {
  const Color ghost = STEEL_LIGHT.WithAlpha(0.35f);
  canvas.FillRect(at + Vec3{0, -0.1f, 0}, 1.3f, 0.46f, 0, ghost);
  canvas.FillRect(at + Vec3{0, 0.52f, 0}, 0.56f, 0.84f, 0, ghost);
}

void CannonView::DrawBarrel(Canvas& canvas) const {
  const GameObject& body = *gameObject();
  const std::initializer_list<Vec3> barrel = {
      {-0.34f, 0.05f, 0}, {0.34f, 0.05f, 0}, {0.3f, 1.0f, 0}, {-0.3f, 1.0f, 0}};
  canvas.FillPolygon(ToWorld(body, barrel, SHADOW_SHIFT), SHADOW);
  canvas.FillPolygon(ToWorld(body, barrel), STEEL);
  canvas.FillPolygon(
      ToWorld(body, {{-0.25f, 0.1f, 0}, {-0.13f, 0.1f, 0}, {-0.11f, 0.95f, 0}, {-0.21f, 0.95f, 0}}),
      STEEL_LIGHT);
  canvas.FillPolygon(
      ToWorld(body, {{-0.33f, 0.42f, 0}, {0.33f, 0.42f, 0}, {0.33f, 0.52f, 0}, {-0.33f, 0.52f, 0}}),
      BRASS_DARK);
  canvas.FillPolygon(
      ToWorld(body, {{-0.38f, 0.9f, 0}, {0.38f, 0.9f, 0}, {0.38f, 1.12f, 0}, {-0.38f, 1.12f, 0}}),
      BRASS);

  // The hub: its highlight stays up-left however the barrel turns.
  const Vec3 hub = body.Position();
  canvas.FillCircle(hub + SHADOW_SHIFT, 0.54f, SHADOW);
  canvas.FillCircle(hub, 0.52f, STEEL_DARK);
  canvas.FillCircle(hub, 0.46f, STEEL);
  canvas.FillCircle(hub + Vec3{-0.11f, 0.11f, 0}, 0.26f, STEEL_LIGHT.WithAlpha(0.45f));
  canvas.FillCircle(hub, 0.14f, BRASS);
}

void CannonView::DrawCarriage(Canvas& canvas) const {
  const GameObject& body = *gameObject();
  const Vec3 c = body.Position();
  for (const float x : {-0.45f, 0.45f}) {
    canvas.FillCircle(c + Vec3{x, -0.32f, 0}, 0.17f, IRON);
    canvas.FillCircle(c + Vec3{x, -0.32f, 0}, 0.06f, STEEL_LIGHT);
  }
  canvas.FillRect(c + Vec3{0, -0.1f, 0} + SHADOW_SHIFT, 1.3f, 0.46f, 0, SHADOW);
  canvas.FillRect(c + Vec3{0, -0.1f, 0}, 1.3f, 0.46f, 0, STEEL);
  canvas.FillRect(c + Vec3{0, 0.1f, 0}, 1.2f, 0.06f, 0, STEEL_LIGHT);
  canvas.FillRect(c + Vec3{0, 0.52f, 0}, 0.56f, 0.84f, 0, STEEL_DARK);
  canvas.FillRect(c + Vec3{-0.15f, 0.52f, 0}, 0.1f, 0.76f, 0, STEEL_LIGHT.WithAlpha(0.6f));
  canvas.FillRect(c + Vec3{0, 1.0f, 0}, 0.72f, 0.18f, 0, BRASS);
}

// ---- the base and the rail --------------------------------------------------------------------

void CannonBaseView::Draw(Canvas& canvas) {
  const Vec3 c = gameObject()->Position();
  canvas.FillCircle(c + SHADOW_SHIFT, 0.98f, SHADOW);
  canvas.FillCircle(c, 0.92f, IRON);
  canvas.FillCircle(c, 0.84f, STEEL_DARK);
  constexpr int BOLTS = 10;
  for (int i = 0; i < BOLTS; ++i) {
    const float a = TWO_PI * float(i) / float(BOLTS);
    canvas.FillCircle(c + Vec3{0.76f * std::cos(a), 0.76f * std::sin(a), 0}, 0.045f, STEEL_LIGHT);
  }
  canvas.FillCircle(c, 0.66f, IRON.WithAlpha(0.6f));
}

void CannonRailView::Draw(Canvas& canvas) {
  // Wide enough for any screen the board is fitted to.
  constexpr float WIDTH = 12;
  constexpr float TIE_SPACING = 0.55f;
  const Vec3 c = gameObject()->Position() + Vec3{0, -0.44f, 0};
  for (float x = -WIDTH / 2; x <= WIDTH / 2; x += TIE_SPACING) {
    canvas.FillRect(c + Vec3{x, -0.06f, 0}, 0.12f, 0.22f, 0, IRON);
  }
  canvas.FillRect(c + SHADOW_SHIFT, WIDTH, 0.14f, 0, SHADOW);
  canvas.FillRect(c, WIDTH, 0.14f, 0, STEEL);
  canvas.FillRect(c + Vec3{0, 0.04f, 0}, WIDTH, 0.035f, 0, STEEL_LIGHT.WithAlpha(0.7f));
}

// ---- the character ----------------------------------------------------------------------------

void CrewView::Draw(Canvas& canvas) {
  const GameObject& obj = *gameObject();
  float bob = 0;
  float squash = 0;  // 0 at rest, 1 at the height of the recoil
  if (const auto* skeleton = obj.GetComponent<SkeletonAnimation>()) {
    const float t = skeleton->TrackTime(0);
    if (skeleton->GetCurrent(0) == "ban") {
      squash = std::sin(3.1415927f * Clamp01(t / RECOIL_TIME));
    } else if (skeleton->GetCurrent(0) == "win") {
      // Hops for joy when a boss is beaten.
      bob = 0.3f * std::fabs(std::sin(TWO_PI * t / WIN_HOP));
    } else {
      bob = 0.03f * std::sin(TWO_PI * t / IDLE_CYCLE);
    }
  }
  const Vec3 foot = obj.Position();
  const Vec3 body = foot + Vec3{0, bob, 0};
  const float sx = 1 + 0.12f * squash;
  const float sy = 1 - 0.12f * squash;

  canvas.FillPolygon(Ellipse(foot + Vec3{0, -0.42f, 0}, 0.4f, 0.09f, CREW_OUTLINE), SHADOW);
  for (const float x : {-0.17f, 0.17f}) {
    canvas.FillPolygon(Ellipse(foot + Vec3{x, -0.37f, 0}, 0.13f, 0.07f, 16), CREW_GREEN_DARK);
  }
  const Vec3 top = body + Vec3{0, 0.38f * sy, 0};
  canvas.DrawPolyline({top, top + Vec3{0.1f, 0.2f, 0}}, 0.035f, CREW_GREEN_DARK);
  canvas.FillCircle(top + Vec3{0.1f, 0.2f, 0}, 0.05f, BRASS);
  canvas.FillPolygon(Ellipse(body, 0.42f * sx, 0.4f * sy, CREW_OUTLINE), CREW_GREEN);
  canvas.FillPolygon(Ellipse(body + Vec3{0, -0.1f, 0}, 0.26f * sx, 0.22f * sy, CREW_OUTLINE),
                     CREW_BELLY);
  canvas.FillPolygon(Ellipse(body + Vec3{-0.14f, 0.17f, 0}, 0.12f, 0.07f, 16),
                     WHITE.WithAlpha(0.35f));

  // The eyes follow the cannon's aim.
  Vec3 look{0, 1, 0};
  if (const BallShooter* shooter = BallShooter::instance.Get()) {
    look = shooter->currentDirection;
  }
  for (const float x : {-0.14f, 0.14f}) {
    const Vec3 eye = body + Vec3{x, 0.1f * sy, 0};
    canvas.FillCircle(eye, 0.1f, WHITE);
    canvas.FillCircle(eye + Vec3{look.x, look.y, 0} * 0.04f, 0.05f, PUPIL);
  }
}
