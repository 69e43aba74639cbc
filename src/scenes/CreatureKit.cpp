/*
 * Turns a creature's state into pictures in two steps. ReadCreaturePose gathers the animation
 * state, flash, bob, fade and direction to the cannon into one CreaturePose; the drawing helpers
 * then work from that pose and keep no state of their own. CreatureAnimation supplies the animator
 * states that the first step understands. Hearts are separate: BuildHeartDisplay makes them as
 * objects, and HeartView draws each from the width of its fill and remembers the level it last
 * showed.
 */
#include "scenes/CreatureKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bosses/HeartDisplay.h"
#include "bosses/MeshRenderer.h"
#include "engine/Skeleton.h"
#include "engine/World.h"

namespace {

constexpr float TWO_PI = 6.2831853f;
constexpr float IDLE_CYCLE = 1.7f;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color PUPIL = Color::Rgb(0x15191F);
constexpr Color SHADOW = Color(0, 0, 0, 0.28f);
constexpr Color HEART_RED = Color::Rgb(0xE8344A);
constexpr Color HEART_SHINE = Color::Rgb(0xFF9AA6);
constexpr Color HEART_EMPTY = Color::Rgb(0x2A1A22, 0.85f);
constexpr Color HEART_RIM = Color::Rgb(0xFFF1E0);

// Falls in a straight line from 1 at the start to 0 at `length`: with a length of 0.4, 0.1 seconds
// gives 0.75. A negative time gives 0. The length must not be zero.
float Decay(float seconds, float length) {
  return seconds < 0 ? 0 : Clamp01(1 - seconds / length);
}

// The pose fields an animator state sets.
void FromAnimator(const Animator& anim, CreaturePose& pose) {
  namespace S = CreatureStates;
  // One state sets one field and the others keep their defaults. Wind-up, recoil and hurt are
  // shares from 0 to 1; dying and morph are seconds since the state began, and the helpers take a
  // negative value there as not happening.
  const float t = anim.StateTime();
  if (anim.IsInState(S::ATTACK)) {
    pose.windUp = Clamp01(anim.NormalizedTime() > 0 ? anim.NormalizedTime() : t / 0.5f);
  } else if (anim.IsInState(S::RECOIL)) {
    pose.recoil = Decay(t, CreatureKit::RECOIL_SECONDS);
  } else if (anim.IsInState(S::HURT)) {
    pose.hurt = Decay(t, CreatureKit::HURT_SECONDS);
  } else if (anim.IsInState(S::DIE)) {
    pose.dying = t;
  } else if (anim.IsInState(S::MORPH)) {
    pose.morph = t;
  }
}

// Skeleton-animated bosses name their animations in the game's own words.
void FromSkeleton(const SkeletonAnimation& skeleton, CreaturePose& pose) {
  const std::string current = skeleton.GetCurrent(0);
  const float t = skeleton.TrackTime(0);
  // Matched by prefix, so an animation whose name merely begins this way recoils as well. No
  // branch here sets windUp: skeleton-animated creatures go straight to the recoil.
  if (current.starts_with("ban")) {
    pose.recoil = Decay(t, CreatureKit::RECOIL_SECONDS);
  } else if (current == "trungdan") {
    pose.hurt = Decay(t, CreatureKit::HURT_SECONDS);
  } else if (current == "bien") {
    pose.morph = t;
  } else if (current == "die" || current == "chet") {
    pose.dying = t;
  }
}

// Keeps the part of a polygon left of x = limit.
std::vector<Vec3> ClipLeftOf(const std::vector<Vec3>& polygon, float limit) {
  // A limit right of the whole polygon gives it back unchanged; one left of it gives an empty
  // list.
  std::vector<Vec3> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec3& a = polygon[i];
    const Vec3& b = polygon[(i + 1) % polygon.size()];
    const bool aIn = a.x <= limit;
    const bool bIn = b.x <= limit;
    if (aIn) {
      out.push_back(a);
    }
    if (aIn != bIn) {
      // The ends lie on different sides of the limit, so their x differ and this never divides by
      // zero. From x 0 to 2 with the limit at 0.5, t is 0.25.
      const float t = (limit - a.x) / (b.x - a.x);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

std::vector<Vec3> HeartOutline(const Vec3& c, float size) {
  std::vector<Vec3> points;
  constexpr int STEPS = 36;
  for (int i = 0; i < STEPS; ++i) {
    const float t = TWO_PI * float(i) / float(STEPS);
    // The classic heart curve, scaled to `size` across.
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    // y runs from -17 at the tip to about 12 at the lobes, and the 2 added below brings that
    // nearly to the middle, -15 to 14. x runs from -16 to 16, so dividing by 34 makes the heart
    // about 0.94 of `size` wide.
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back(c + Vec3{x, y + 2, 0} * (size / 34));
  }
  return points;
}

}  // namespace

namespace CreatureKit {

std::shared_ptr<const AnimatorController> CreatureAnimation(float windUpSeconds) {
  namespace S = CreatureStates;
  auto c = std::make_shared<AnimatorController>();
  // ATTACK, RECOIL and HURT have a length and a follower, so they find their own way back to IDLE.
  // DIE and MORPH have neither and last until a trigger leads out. The 0.05 keeps a zero or
  // negative wind-up from making a state without length.
  c->AddState(S::IDLE)
      .AddState(S::ATTACK, std::max(windUpSeconds, 0.05f), S::RECOIL)
      .AddState(S::RECOIL, RECOIL_SECONDS, S::IDLE)
      .AddState(S::HURT, HURT_SECONDS, S::IDLE)
      .AddState(S::DIE)
      .AddState(S::MORPH);
  for (const char* from : {S::IDLE, S::RECOIL, S::HURT}) {
    c->OnTrigger(from, "Attack", S::ATTACK);
  }
  // A hit flinches a creature at rest; the wind-up and the death go on under the flash.
  for (const char* from : {S::IDLE, S::RECOIL, S::HURT}) {
    c->OnTrigger(from, "Hurt", S::HURT);
  }
  c->OnTrigger("", "Die", S::DIE);
  c->OnTrigger("", "reset", S::IDLE);
  c->OnTrigger("", "bien-hinh", S::MORPH);
  return c;
}

CreaturePose ReadCreaturePose(const GameObject& obj, float bobAmount) {
  CreaturePose pose;
  World& world = obj.world();
  const Vec3 at = obj.Position();
  // Fixed per object, so creatures with neighbouring ids bob out of step: id 10 gives 3 * 0.9 =
  // 2.7 radians.
  const float phase = float(obj.Id() % 7) * 0.9f;
  // An animator takes precedence over a skeleton. The state is read first because the bob and the
  // alpha below depend on windUp and dying.
  if (const Animator* anim = obj.GetComponent<Animator>()) {
    FromAnimator(*anim, pose);
  } else if (const SkeletonAnimation* skeleton = obj.GetComponent<SkeletonAnimation>()) {
    FromSkeleton(*skeleton, pose);
  }
  if (const MeshRenderer* renderer = obj.GetComponent<MeshRenderer>()) {
    pose.flash = Clamp01(renderer->GetFloat("_FillPhase"));
    pose.flashColor = renderer->GetColor("_FillColor", WHITE);
  }
  // The bob stills while the creature winds up or lies dying.
  const float calm = pose.dying >= 0 ? 0 : 1 - pose.windUp;
  pose.bob = bobAmount * calm * std::sin(world.Time() * TWO_PI / IDLE_CYCLE + phase);
  pose.center = at + Vec3{0, pose.bob, 0};
  if (pose.dying >= 0) {
    pose.alpha = Clamp01(1 - pose.dying / DEATH_SECONDS);
  }
  if (const GameObject* cannon = world.FindWithTag("Cannon")) {
    // Measured from the resting position, not the bobbing centre, so the bob does not sway the
    // gaze. With no cannon, or one at the same spot, look keeps its default; otherwise it becomes
    // a unit vector in the board's plane.
    Vec3 toward = cannon->Position() - at;
    toward.z = 0;
    const float length = toward.Length();
    if (length > 0.0001f) {
      pose.look = toward / length;
    }
  }
  return pose;
}

// Alpha is mixed like the other channels, so going toward an opaque colour also makes a
// translucent one more solid: 0.35 at t 0.9 becomes 0.935.
Color Mix(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// A full flash still leaves a tenth of the base colour. The fade multiplies the alpha last, so
// neither mix can undo it.
Color Shade(const Color& base, const CreaturePose& pose) {
  Color c = Mix(base, pose.flashColor, pose.flash * 0.9f);
  c = Mix(c, WHITE, pose.hurt * 0.25f);
  return c.WithAlpha(c.a * pose.alpha);
}

// The first point is not repeated at the end. A filled polygon does not need it, but a closed
// polyline does, so DrawDeathBurst adds it.
std::vector<Vec3> Ellipse(const Vec3& center, float rx, float ry, int segments) {
  std::vector<Vec3> points;
  points.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = TWO_PI * float(i) / float(segments);
    points.push_back(center + Vec3{rx * std::cos(a), ry * std::sin(a), 0});
  }
  return points;
}

// Expects a centre that already includes the bob, such as pose.center, since pose.bob is taken off
// again here. A bob of 0.1 narrows the shadow to 0.85 of its width.
void DrawShadow(Canvas& canvas, const Vec3& center, float rx, const CreaturePose& pose) {
  // The shadow stays on the ground while the body bobs.
  const Vec3 ground = center - Vec3{-0.08f, rx * 0.95f + pose.bob, 0};
  const float shrink = 1 - pose.bob * 1.5f;
  canvas.FillPolygon(Ellipse(ground, rx * 0.85f * shrink, rx * 0.22f),
                     SHADOW.WithAlpha(SHADOW.a * pose.alpha));
}

void DrawBody(Canvas& canvas, const Vec3& center, float rx, float ry, Color fill, Color rim,
              const CreaturePose& pose) {
  // Squash on a hit, stretch up on the wind-up, puff out on the recoil.
  const float sx = 1 + 0.12f * pose.hurt - 0.06f * pose.windUp + 0.08f * pose.recoil;
  // At full hurt the body is 1.12 times as wide and 0.88 times as high as at rest.
  const float sy = 1 - 0.12f * pose.hurt + 0.1f * pose.windUp - 0.05f * pose.recoil;
  const float w = rx * sx;
  const float h = ry * sy;
  canvas.FillPolygon(Ellipse(center, w + 0.06f, h + 0.06f), Shade(rim, pose));
  canvas.FillPolygon(Ellipse(center, w, h), Shade(fill, pose));
  const Color belly = Mix(fill, WHITE, 0.28f);
  canvas.FillPolygon(Ellipse(center - Vec3{0, h * 0.28f, 0}, w * 0.62f, h * 0.5f),
                     Shade(belly, pose));
  const Color shine = WHITE.WithAlpha(0.35f);
  canvas.FillPolygon(Ellipse(center + Vec3{-w * 0.38f, h * 0.45f, 0}, w * 0.22f, h * 0.14f),
                     Shade(shine, pose));
}

void DrawEyes(Canvas& canvas, const std::vector<Vec3>& eyes, float radius,
              const CreaturePose& pose) {
  const Color pupil = Shade(PUPIL, pose);
  for (const Vec3& eye : eyes) {
    canvas.FillCircle(eye, radius * 1.12f, Shade(PUPIL.WithAlpha(0.6f), pose));
    canvas.FillCircle(eye, radius, Shade(WHITE, pose));
    if (pose.dying >= 0) {
      const float a = radius * 0.6f;
      canvas.DrawPolyline({eye + Vec3{-a, -a, 0}, eye + Vec3{a, a, 0}}, radius * 0.3f, pupil);
      canvas.DrawPolyline({eye + Vec3{-a, a, 0}, eye + Vec3{a, -a, 0}}, radius * 0.3f, pupil);
      continue;
    }
    // The pupil shifts by 0.45 of the radius and is itself 0.5 of it, 0.95 together, so it stays
    // inside the white as long as look is no longer than 1.
    const Vec3 offset = pose.look * (radius * 0.45f);
    const float squint = 1 - 0.55f * pose.hurt;
    canvas.FillPolygon(Ellipse(eye + offset, radius * 0.5f, radius * 0.5f * squint, 16), pupil);
    canvas.FillCircle(eye + offset + Vec3{-radius * 0.18f, radius * 0.2f, 0}, radius * 0.15f,
                      Shade(WHITE, pose));
  }
}

void DrawMouth(Canvas& canvas, const Vec3& center, float width, const CreaturePose& pose) {
  // Wind-up climbs to 1 and recoil then falls from 1, so taking the larger opens the mouth through
  // the attack and shuts it again without a jump.
  const float open = std::max(pose.windUp, pose.recoil);
  const Color dark = Shade(Color::Rgb(0x3A0E18), pose);
  if (open > 0.05f) {
    canvas.FillPolygon(Ellipse(center, width * 0.5f, width * (0.12f + 0.3f * open), 20), dark);
    canvas.FillPolygon(
        Ellipse(center - Vec3{0, width * 0.12f * open, 0}, width * 0.25f, width * 0.1f * open, 12),
        Shade(Color::Rgb(0xE0607A), pose));
    return;
  }
  std::vector<Vec3> grin;
  for (int i = 0; i <= 8; ++i) {
    const float t = float(i) / 8 - 0.5f;
    grin.push_back(center + Vec3{t * width, -std::cos(t * 3.1416f) * width * 0.18f, 0});
  }
  canvas.DrawPolyline(grin, width * 0.1f, dark);
}

void DrawGlow(Canvas& canvas, const Vec3& center, float radius, Color color,
              const CreaturePose& pose) {
  if (pose.windUp <= 0) {
    return;
  }
  // Driven by the wind-up rather than the clock: the pulse swings between 0.5 and 1 nearly three
  // times per attack, however long that takes.
  const float pulse = 0.75f + 0.25f * std::sin(pose.windUp * 18);
  for (int ring = 3; ring >= 1; --ring) {
    const float r = radius * (0.4f + 0.25f * float(ring)) * (0.6f + 0.4f * pose.windUp);
    canvas.FillCircle(center, r, color.WithAlpha(0.16f * pose.windUp * pulse * pose.alpha));
  }
  canvas.FillCircle(center, radius * 0.3f * pose.windUp, Mix(color, WHITE, 0.6f));
}

// Lasts DEATH_SECONDS, the span in which ReadCreaturePose fades the creature to nothing, so both
// end together.
void DrawDeathBurst(Canvas& canvas, const Vec3& center, float radius, Color color,
                    const CreaturePose& pose) {
  if (pose.dying < 0 || pose.dying > DEATH_SECONDS) {
    return;
  }
  const float t = pose.dying / DEATH_SECONDS;
  const float fade = 1 - t;
  canvas.FillCircle(center, radius * (0.5f + 2.2f * t), color.WithAlpha(0.25f * fade));
  std::vector<Vec3> ring = Ellipse(center, radius * (0.8f + 2.5f * t), radius * (0.8f + 2.5f * t));
  ring.push_back(ring.front());
  canvas.DrawPolyline(ring, 0.08f * fade + 0.01f, Mix(color, WHITE, 0.5f).WithAlpha(fade));
  constexpr int RAYS = 10;
  for (int i = 0; i < RAYS; ++i) {
    const float a = TWO_PI * float(i) / RAYS + t;
    const Vec3 dir{std::cos(a), std::sin(a), 0};
    canvas.DrawPolyline(
        {center + dir * (radius * (0.6f + 1.6f * t)), center + dir * (radius * (1.0f + 2.6f * t))},
        0.06f * fade + 0.01f, WHITE.WithAlpha(fade));
  }
}

void DrawMorph(Canvas& canvas, const Vec3& center, float radius, const CreaturePose& pose) {
  if (pose.morph < 0) {
    return;
  }
  // Growth is complete after 0.66 seconds; from then on the sparks circle at 0.9 of the radius,
  // down from 1.4, until the pose stops reporting a morph.
  const float grow = Clamp01(pose.morph / 0.66f);
  constexpr int SPARKS = 12;
  for (int i = 0; i < SPARKS; ++i) {
    const float a = TWO_PI * float(i) / SPARKS + pose.morph * 7;
    const float r = radius * (1.4f - 0.5f * grow);
    const Color c = Mix(Color::Rgb(0xB28CFF), WHITE, float(i % 3) / 3);
    canvas.FillCircle(center + Vec3{std::cos(a) * r, std::sin(a) * r, 0}, 0.07f + 0.05f * grow, c);
  }
  canvas.FillCircle(center, radius * 1.2f * grow, WHITE.WithAlpha(0.35f * grow));
}

}  // namespace CreatureKit

void HeartView::Draw(Canvas& canvas) {
  GameObject* heart = gameObject();
  if (heart->Children().empty()) {
    return;
  }
  // The fill has to be the heart's first child, as BuildHeartDisplay makes it. A child without a
  // HeartFill, or one of zero height, counts as empty.
  const HeartFill* fill = heart->Children().front()->GetComponent<HeartFill>();
  const Vec3 c = heart->Position();
  const std::vector<Vec3> outline = HeartOutline(c, size);
  canvas.FillPolygon(HeartOutline(c, size * 1.22f), HEART_RIM);
  canvas.FillPolygon(outline, HEART_EMPTY);
  // The fill rectangle spans the heart from its left edge; its width is the share still full.
  const float share =
      fill && fill->height > 0 ? Clamp01(fill->width / std::max(fullWidth, 0.0001f)) : 0;
  const float now = heart->world().Time();
  // A gain shows at once, while a loss eases down by the time since the last draw, so the pace
  // does not hang on the frame rate. When a full heart drops to 0.5, 0.1 seconds later it shows
  // 0.5 + 0.5 * exp(-0.6), about 0.77.
  shown_ = shown_ < share ? share : share + (shown_ - share) * std::exp(-6 * (now - shownAt_));
  shownAt_ = now;
  const float left = c.x - size * 0.5f;
  // The pale part goes under the red, so what stays visible is the strip between the new level and
  // the one still sinking.
  if (shown_ - share > 0.01f) {
    canvas.FillPolygon(ClipLeftOf(outline, left + size * shown_), HEART_SHINE);
  }
  if (share <= 0) {
    return;
  }
  const float limit = left + size * share;
  canvas.FillPolygon(ClipLeftOf(outline, limit), HEART_RED);
  canvas.FillPolygon(
      ClipLeftOf(HeartOutline(c + Vec3{-size * 0.12f, size * 0.1f, 0}, size * 0.35f), limit),
      HEART_SHINE);
}

GameObject* BuildHeartDisplay(World& world, GameObject& owner, int hearts, const Vec3& offset) {
  GameObject* hud = world.CreateObject("HUD", &owner);
  hud->SetLocalPosition(offset);
  constexpr float SPACING = 0.5f;
  for (int i = 0; i < hearts; ++i) {
    GameObject* heart = world.CreateObject("Heart" + std::to_string(i), hud);
    // Centres the row on the display: three hearts stand at -0.5, 0 and 0.5, a single one at 0.
    heart->SetLocalPosition({(float(i) - float(hearts - 1) / 2) * SPACING, 0, 0});
    heart->AddComponent<HeartView>();
    GameObject* mask = world.CreateObject("Fill", heart);
    auto* fill = mask->AddComponent<HeartFill>();
    // Starting at the view's full width makes the share 1; the height just has to be above zero
    // for the heart to count as filled.
    fill->width = heart->GetComponent<HeartView>()->fullWidth;
    fill->height = fill->width;
  }
  return hud;
}
