#pragma once

#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The pieces every boss creature is drawn from: a pose read from the object (idle bob,
// wind-up, recoil, hurt, flash, death, morph, where the cannon is), and drawing steps that
// take it (a soft body, eyes that turn toward the cannon, a glow, a death burst). A boss's own
// look combines them with its own shapes and colours.

// What a creature's look reads from its object in one frame.
struct CreaturePose {
  Vec3 center;       // where the body is drawn: the object's position with the idle bob
  float bob = 0;     // the bob's offset, world units
  float windUp = 0;  // 0 to 1 while winding up to fire
  float recoil = 0;  // 1 just after firing, back to 0
  float hurt = 0;    // 1 just hit, back to 0
  float flash = 0;   // the hurt flash's fill, 0 to 1
  Color flashColor{1, 1, 1, 1};
  float dying = -1;     // seconds since death began; negative while alive
  float morph = -1;     // seconds into the transformation; negative when none
  float alpha = 1;      // the whole creature's opacity (fades while dying)
  Vec3 look{0, -1, 0};  // unit vector toward the cannon
};

// The animator states a creature's look recognises, and the triggers that lead to them.
namespace CreatureStates {
inline constexpr const char* IDLE = "Idle";
inline constexpr const char* ATTACK = "Attack";  // the wind-up
inline constexpr const char* RECOIL = "Recoil";  // after the shot
inline constexpr const char* HURT = "Hurt";
inline constexpr const char* DIE = "Die";
inline constexpr const char* MORPH = "BienHinh";
}  // namespace CreatureStates

namespace CreatureKit {

// Seconds a death burst and fade lasts.
constexpr float DEATH_SECONDS = 1.6f;
constexpr float RECOIL_SECONDS = 0.35f;
constexpr float HURT_SECONDS = 0.3f;

// A creature's state machine: "Attack" winds up for `windUpSeconds` and recoils, "Hurt"
// flinches, "Die" stays down, "reset" stands up again, "bien-hinh" morphs.
std::shared_ptr<const AnimatorController> CreatureAnimation(float windUpSeconds);

// Reads the pose of `obj` from its Animator (or skeleton), its MeshRenderer's fill and the
// cannon's place; `bobAmount` is the idle bob's height.
CreaturePose ReadCreaturePose(const GameObject& obj, float bobAmount = 0.08f);

// `base` moved toward the flash colour and faded by the pose.
Color Shade(const Color& base, const CreaturePose& pose);
Color Mix(const Color& a, const Color& b, float t);

std::vector<Vec3> Ellipse(const Vec3& center, float rx, float ry, int segments = 32);
void DrawShadow(Canvas& canvas, const Vec3& center, float rx, const CreaturePose& pose);
// A soft two-tone body: a rim, a fill, a highlight; squashes when hurt and stretches on the
// wind-up.
void DrawBody(Canvas& canvas, const Vec3& center, float rx, float ry, Color fill, Color rim,
              const CreaturePose& pose);
// Eyes at the given centres; the pupils turn toward the cannon, narrow when hurt and cross
// out when dying.
void DrawEyes(Canvas& canvas, const std::vector<Vec3>& eyes, float radius,
              const CreaturePose& pose);
// A mouth under the eyes: a grin at rest, open wide on the wind-up and the recoil.
void DrawMouth(Canvas& canvas, const Vec3& center, float width, const CreaturePose& pose);
// The wind-up glow: a pulsing halo of `color` scaled by pose.windUp.
void DrawGlow(Canvas& canvas, const Vec3& center, float radius, Color color,
              const CreaturePose& pose);
// The death burst: rings and rays growing from the body while it fades.
void DrawDeathBurst(Canvas& canvas, const Vec3& center, float radius, Color color,
                    const CreaturePose& pose);
// The morph: a spinning ring of sparks around the body.
void DrawMorph(Canvas& canvas, const Vec3& center, float radius, const CreaturePose& pose);

}  // namespace CreatureKit

// One heart of a heart display: the heart's outline with its fill rectangle's share of it in
// red. Add it to each heart (the HUD's children); it reads the HeartFill on the first child.
class HeartView : public Drawable {
 public:
  HeartView() { sortOffset = -2; }
  float size = 0.42f;
  // The width of the fill rectangle when the heart is full.
  float fullWidth = 0.42f;
  void Draw(Canvas& canvas) override;

 private:
  // The share drawn a moment ago: a lost unit drains away in pale pink rather than vanish.
  float shown_ = -1;
  float shownAt_ = 0;
};

// Builds a heart display under `owner`: `hearts` hearts in a row centred `offset` above it,
// each with its fill rectangle and look. Returns the display object (the boss's HUD).
GameObject* BuildHeartDisplay(World& world, GameObject& owner, int hearts, const Vec3& offset);
