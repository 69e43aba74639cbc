/*
 * Turns the state of a ball into a stack of images, painted back to front on each draw. Draw looks
 * up the Sphere beside it once, then hands position and diameter to one of three painters: pusher,
 * trace marker or ordinary ball. An ordinary ball is layered as body, band with studs, highlight,
 * emblem, symbol and flash, so the order of the calls decides what covers what. The wheel angles
 * and the trail are kept in the view and advance only when it is drawn.
 */
#include "scenes/BallView.h"

#include <algorithm>
#include <cmath>

#include "chain/Sphere.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/Palette.h"
#include "scenes/PixelArt.h"

namespace {

// The band's axis and three studs on its middle line, in the ball's own space.
constexpr Vec3 BAND_AXIS{0, 0, 1};
constexpr int STUDS = 3;

constexpr Color WHITE{1, 1, 1, 1};

// The wheels sit at the pusher's sides, a little behind its middle.
constexpr Vec3 WHEEL_OFFSETS[2] = {{-0.3f, -0.04f, 0}, {0.3f, -0.04f, 0}};
constexpr float WHEEL_DEGREES_PER_SECOND = 360;
constexpr float PUSHER_SCALE = 1.1f;

// The colour a colour shot paints, kept to the palette.
int ShotColor(const Sphere& ball) {
  // The result indexes both colorBody and symbol, so an index outside the palette must be pulled
  // in: -1 becomes 0.
  return std::clamp(ball.colorIndex, 0, Palette::BALL_COLORS - 1);
}

// Derived from the object's id alone, so a ball keeps the same turn for life; the three salts 1, 2
// and 3 give the three angles separate hash values.
Quat PatternTurnFor(std::uint64_t id) {
  const auto seed = std::uint32_t(id * 2654435761u);
  return Quat::Euler(Hash01(seed, 1) * 360, Hash01(seed, 2) * 360, Hash01(seed, 3) * 360);
}

}  // namespace

void BallView::Draw(Canvas& canvas) {
  if (!lookedUp_) {
    // Looked up on the first draw only; a Sphere added to the object after that is not noticed.
    sphere_.Reset(gameObject()->GetComponent<Sphere>());
    patternTurn_ = PatternTurnFor(gameObject()->Id());
    lookedUp_ = true;
  }
  const Sphere* ball = sphere_.Get();
  if (!ball || ball->status == Sphere::Status::Destroyed) {
    return;
  }
  const BallArt& art = BallArt::For(canvas);
  const Vec3 at = gameObject()->Position();
  // The diameter on the canvas. The absolute value keeps it positive when the object is mirrored
  // by a negative scale.
  const float size = 2 * Sphere::RADIUS * std::fabs(gameObject()->LossyScale().x);
  switch (ball->type) {
    case Sphere::Type::Pusher:
      DrawPusher(canvas, art, at, size);
      break;
    case Sphere::Type::Trace:
      DrawTrace(canvas, art, at, size);
      break;
    default:
      DrawBall(canvas, art, *ball, at, size);
      break;
  }
}

void BallView::DrawBall(Canvas& canvas, const BallArt& art, const Sphere& ball, Vec3 at,
                        float size) {
  const Quat rotation = ball.SpunRotation() * patternTurn_;
  // Usable as an array index only for the ordinary colours; a colour shot goes through ShotColor
  // instead.
  const int color = int(ball.type);
  switch (ball.type) {
    case Sphere::Type::Sphere1:
    case Sphere::Type::Sphere2:
    case Sphere::Type::Sphere3:
    case Sphere::Type::Sphere4:
    case Sphere::Type::Sphere5:
      canvas.DrawImage(art.colorBody[std::size_t(color)], at, size, size, 0, WHITE);
      DrawBand(canvas, art, rotation, at, size, BallArt::BandShade::Dark);
      break;
    case Sphere::Type::Color:
      canvas.DrawImage(art.colorBody[std::size_t(ShotColor(ball))], at, size, size, 0, WHITE);
      DrawBand(canvas, art, rotation, at, size, BallArt::BandShade::Light);
      break;
    case Sphere::Type::MultiColor:
      canvas.DrawImage(art.multiColorBody, at, size, size, 0, WHITE);
      DrawBand(canvas, art, rotation, at, size, BallArt::BandShade::Light);
      break;
    case Sphere::Type::Black:
      canvas.DrawImage(art.blackBody, at, size, size, 0, WHITE);
      DrawBand(canvas, art, rotation, at, size, BallArt::BandShade::Light);
      break;
    case Sphere::Type::Hidden:
      canvas.DrawImage(art.hiddenBody, at, size, size, 0, WHITE);
      DrawBand(canvas, art, rotation, at, size, BallArt::BandShade::Dark);
      break;
    case Sphere::Type::Bomb:
      canvas.DrawImage(art.bombBody, at, size, size, 0, WHITE);
      break;
    case Sphere::Type::Convat:
      canvas.DrawImage(art.stoneBody, at, size, size, 0, WHITE);
      break;
    default:
      canvas.DrawImage(art.colorBody[0], at, size, size, 0, WHITE);
      break;
  }
  // Comes after the band so the gloss lies over it. Stone gets 0.35 of the gloss and so looks
  // duller.
  canvas.DrawImage(art.highlight, at, size, size, 0,
                   WHITE.WithAlpha(ball.type == Sphere::Type::Convat ? 0.35f : 1.0f));

  // Emblems stay upright so they read at a glance.
  if (ball.type == Sphere::Type::Hidden) {
    canvas.DrawImage(art.questionMark, at, size * 0.6f, size * 0.6f, 0, WHITE);
  } else if (ball.type == Sphere::Type::Color) {
    canvas.DrawImage(art.paintStar, at, size * 0.62f, size * 0.62f, 0, WHITE);
  } else if (ball.type == Sphere::Type::Bomb) {
    // The fuse sparkles.
    const float flicker = 0.75f + 0.25f * std::sin(float(world().FrameCount()) * 1.7f);
    // For a ball of size 1 the tip lies 0.31 right and 0.46 up, about 0.55 from the centre and so
    // just outside the 0.5 radius.
    const Vec3 tip = at + Vec3{0.31f, 0.46f, 0} * size;
    canvas.DrawImage(art.glow, tip, size * 0.55f * flicker, size * 0.55f * flicker, 0,
                     Color::Rgb(0xFFB030));
    canvas.DrawImage(art.glow, tip, size * 0.22f, size * 0.22f, 0, WHITE);
  }
  if (ColorSymbols::enabled) {
    if (IsOrdinaryColor(ball.type)) {
      canvas.DrawImage(art.symbol[std::size_t(color)], at, size * 0.46f, size * 0.46f, 0, WHITE);
    } else if (ball.type == Sphere::Type::Color) {
      canvas.DrawImage(art.symbol[std::size_t(ShotColor(ball))], at, size * 0.3f, size * 0.3f, 0,
                       WHITE);
    }
  }
  if (ball.status == Sphere::Status::Exploding) {
    // A white flash over the ball while it shrinks away.
    canvas.DrawImage(art.glow, at, size * 1.6f, size * 1.6f, 0, WHITE.WithAlpha(0.8f));
  }
}

void BallView::DrawBand(Canvas& canvas, const BallArt& art, const Quat& rotation, Vec3 at,
                        float size, BallArt::BandShade shade) {
  canvas.DrawImage(art.Band(canvas, shade, rotation.Rotate(BAND_AXIS)), at, size, size, 0, WHITE);
  // Studs along the band show the spin about the band's own axis; they shrink toward the rim
  // and vanish behind it.
  for (int i = 0; i < STUDS; ++i) {
    // 2.0943951 is a third of a full turn in radians, which puts the studs at 0, 120 and 240
    // degrees around the band's axis.
    const float a = float(i) * 2.0943951f;
    const Vec3 stud = rotation.Rotate({std::cos(a), std::sin(a), 0});
    // Negative z points toward the viewer, so this is 1 for a stud at the middle of the disc, 0 at
    // the rim and negative behind the ball.
    const float facing = -stud.z;
    if (facing < 0.2f) {
      continue;
    }
    const Vec3 p = at + Vec3{stud.x, stud.y, 0} * (size * 0.47f);
    // The square root makes studs shrink slowly at first: 0.15 of the ball at the middle, about
    // 0.067 at the 0.2 cutoff.
    const float d = size * 0.15f * std::sqrt(facing);
    canvas.DrawImage(art.stud, p, d, d, 0, WHITE);
  }
}

// Adds the animator time passed since the last draw to a stored angle. With the clock going from
// 0.20 to 0.25 in the same direction, the wheel turns 0.05 * 360 = 18 degrees. Without an animator
// it stays at its last angle.
float BallView::WheelTurn(int wheel, const Animator* animator) {
  Wheel& w = wheels_[std::size_t(wheel)];
  if (!animator) {
    return w.degrees;
  }
  const bool forward = !animator->IsInState("backward");
  const float clock = animator->StateTime();
  // A new state restarts the animator's clock; count from its start.
  const float step = (forward == w.forward && clock >= w.clock) ? clock - w.clock : clock;
  // Stored after the step is worked out, since the step compares the new direction and clock with
  // the old ones.
  w.forward = forward;
  w.clock = clock;
  w.degrees += (forward ? -1.0f : 1.0f) * step * WHEEL_DEGREES_PER_SECOND;
  // Keeps the angle small so that float precision does not fade over a long run; fmod keeps the
  // sign, so it may be negative.
  w.degrees = std::fmod(w.degrees, 360.0f);
  return w.degrees;
}

void BallView::DrawPusher(Canvas& canvas, const BallArt& art, Vec3 at, float size) {
  const float heading = gameObject()->Rotation().ZDegrees();
  const Quat turn = Quat::FromZ(heading);
  const char* const names[2] = {"Wheel1", "Wheel2"};
  for (int i = 0; i < 2; ++i) {
    const GameObject* child = gameObject()->Find(names[i]);
    const float degrees = WheelTurn(i, child ? child->GetComponent<Animator>() : nullptr);
    // Size over the unscaled diameter gives back the object's scale, so the wheels keep their
    // place on a pusher of any size. The offset turns with the heading.
    const Vec3 p = at + turn.Rotate(WHEEL_OFFSETS[i] * (size / (2 * Sphere::RADIUS)));
    canvas.DrawImage(art.pusherWheel, p, size * 0.6f, size * 0.6f, heading + degrees, WHITE);
  }
  // A little larger than a ball, so the end of each wave stands out.
  canvas.DrawImage(art.pusherBody, at, size * PUSHER_SCALE, size * PUSHER_SCALE, heading, WHITE);
  // Drawn at angle 0, unlike the body, so the light stays at the upper left whichever way the
  // pusher heads.
  canvas.DrawImage(art.highlight, at, size * PUSHER_SCALE, size * PUSHER_SCALE, 0, WHITE);
}

void BallView::DrawTrace(Canvas& canvas, const BallArt& art, Vec3 at, float size) {
  // Keep evenly spaced points behind the marker, whatever the frame rate.
  const Vec3 last = trail_[std::size_t((trailHead_ + TRAIL_POINTS - 1) % TRAIL_POINTS)];
  // The first point is stored unconditionally, because the slot read as `last` still holds zeros
  // then.
  if (trailCount_ == 0 || Distance(last, at) >= TRAIL_SPACING) {
    trail_[std::size_t(trailHead_)] = at;
    // The head is the next slot to write; once the ring is full that slot holds the oldest point,
    // which the next write replaces.
    trailHead_ = (trailHead_ + 1) % TRAIL_POINTS;
    trailCount_ = std::min(trailCount_ + 1, TRAIL_POINTS);
  }
  const Color tint = Color::Rgb(0x9FE8FF);
  for (int i = 0; i < trailCount_; ++i) {
    // Oldest first, fading and shrinking away from the marker.
    const int age = trailCount_ - 1 - i;
    // Adding TRAIL_POINTS keeps the index from going negative. In a full ring with the head at 5,
    // age 0 reads slot 4 and age 17 reads slot 5, the oldest.
    const Vec3 p = trail_[std::size_t((trailHead_ + TRAIL_POINTS - 1 - age) % TRAIL_POINTS)];
    // Runs from 1 at the newest point to 1 - 17/18, about 0.06, at the oldest of a full trail.
    const float fade = 1 - float(age) / float(TRAIL_POINTS);
    canvas.DrawImage(art.glow, p, size * (0.35f + 0.5f * fade), size * (0.35f + 0.5f * fade), 0,
                     tint.WithAlpha(0.55f * fade * fade));
  }
  canvas.DrawImage(art.glow, at, size * 1.5f, size * 1.5f, 0, tint.WithAlpha(0.9f));
  canvas.DrawImage(art.glow, at, size * 0.6f, size * 0.6f, 0, WHITE);
}
