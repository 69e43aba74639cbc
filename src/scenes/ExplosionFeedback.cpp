#include "scenes/ExplosionFeedback.h"

#include <algorithm>
#include <cmath>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/SphereKinds.h"
#include "engine/World.h"
#include "scenes/Palette.h"
#include "scenes/Particles.h"
#include "scenes/PixelArt.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Sound.h"

namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color OUTLINE{0.05f, 0.06f, 0.1f, 1};
// The burst grows with the group: more sparks, flying farther, and a wider ring.
constexpr int MAX_SPARKS = 48;
constexpr float POPUP_SIZE = 0.42f;  // cap height, world units

// The group's colour: that of its first ordinary ball, white for a group of special balls.
Color GroupColor(const std::vector<Sphere*>& group) {
  for (const Sphere* ball : group) {
    if (IsOrdinaryColor(ball->type)) {
      return Palette::Ball(int(ball->type));
    }
  }
  return WHITE;
}

void ShowBurst(World& world, const Vec3& at, int balls, Color color) {
  GameObject* obj = world.CreateObject("GroupBurst");
  obj->SetPosition(at + Vec3{0, 0, -1});
  auto* system = obj->AddComponent<ParticleSystem>();
  system->tint = color;
  const float size = float(std::max(balls, 3));
  ParticleBurst ring;
  ring.shape = ParticleBurst::Shape::Ring;
  ring.sizeStart = 0.4f;
  ring.sizeEnd = 0.6f + 0.35f * size;
  ring.lifeMin = ring.lifeMax = 0.35f;
  ring.whiten = 0;
  ParticleBurst sparks;
  sparks.count = std::min(4 * balls, MAX_SPARKS);
  sparks.speedMin = 1.5f;
  sparks.speedMax = 2.5f + 0.45f * size;
  sparks.sizeStart = 0.2f + 0.015f * size;
  sparks.spread = 0.08f * size;
  sparks.gravity = 2;
  sparks.whiten = 0.25f;
  system->bursts = {ring, sparks};
  obj->AddComponent<ParticleView>();
}

}  // namespace

// ---- the stored choice --------------------------------------------------------------------------

bool ScreenShake::Enabled() {
  return CPlayerPrefs::GetBool(PREF_KEY, true);
}

void ScreenShake::SetEnabled(bool enabled) {
  CPlayerPrefs::SetBool(PREF_KEY, enabled);
}

// ---- the feedback -------------------------------------------------------------------------------

void ExplosionFeedback::Start() {
  SphereController::onGroupExploded.Subscribe(
      *this, [this](const std::vector<Sphere*>& group) { OnGroupExploded(group); });
}

void ExplosionFeedback::OnDestroy() {
  world().drawShake = {};
}

void ExplosionFeedback::OnGroupExploded(const std::vector<Sphere*>& group) {
  if (group.empty()) {
    return;
  }
  // A new shot starts a new chain reaction.
  const BallShooter* shooter = BallShooter::instance.Get();
  const Ref<Sphere> shot = shooter ? shooter->flyingBall : Ref<Sphere>{};
  if (!(shot == lastShot_)) {
    lastShot_ = shot;
    step_ = 0;
  }
  ++step_;
  // The chain plays the match sound right after this, at the pitch of this step.
  Sound::SetPitchIfPresent(Sound::Others::Match,
                           std::min(1 + PITCH_STEP * float(step_ - 1), MAX_PITCH));

  World& w = world();
  const int balls = int(group.size());
  const Vec3 middle = MainController::GroupMiddle(group);
  const Color color = GroupColor(group);
  ShowBurst(w, middle, balls, color);
  PointsPopup::Show(w, middle, SphereController::GroupScore(balls), color);
  if ((balls >= SHAKE_GROUP || step_ >= SHAKE_STEP) && ScreenShake::Enabled()) {
    shakeLeft_ = SHAKE_SECONDS;
  }
}

void ExplosionFeedback::Update() {
  World& w = world();
  if (shakeLeft_ <= 0) {
    w.drawShake = {};
    return;
  }
  shakeLeft_ = std::max(0.0f, shakeLeft_ - w.DeltaTime());
  // A quick wobble that dies away; no random numbers, so it never touches the game's source.
  const float t = w.Time();
  const float reach = SHAKE_REACH * shakeLeft_ / SHAKE_SECONDS;
  w.drawShake = Vec3{std::sin(t * 71.0f), std::cos(t * 53.0f), 0} * reach;
}

// ---- the points ---------------------------------------------------------------------------------

PointsPopup* PointsPopup::Show(World& world, const Vec3& position, int points, Color color) {
  GameObject* obj = world.CreateObject("PointsPopup");
  obj->SetPosition(position + Vec3{0, 0, -2});
  auto* popup = obj->AddComponent<PointsPopup>();
  popup->text = "+" + std::to_string(points);
  popup->color = color;
  popup->born_ = world.Time();
  world.Destroy(obj, LIFE);
  return popup;
}

void PointsPopup::Draw(Canvas& canvas) {
  const float age = Clamp01((gameObject()->world().Time() - born_) / LIFE);
  // Rises quickly, then slows; fades over the second half.
  const float rise = RISE * (1 - (1 - age) * (1 - age));
  const float alpha = age < 0.5f ? 1 : 1 - (age - 0.5f) * 2;
  const float pop = 1 + 0.25f * std::max(0.0f, 1 - age * 6);
  Vec3 at = gameObject()->Position() + Vec3{0, 0.3f + rise, 0};
  // A group at the board's side would push its number half off the screen: keep it inside.
  const World& w = gameObject()->world();
  const float viewHalfWidth =
      w.mainCamera.orthographicSize * float(w.screenWidth) / float(std::max(1, w.screenHeight));
  const float halfText = canvas.MeasureText(text, POPUP_SIZE * pop) / 2 + 0.05f;
  const float reach = std::max(0.0f, viewHalfWidth - halfText);
  at.x = std::clamp(at.x, w.mainCamera.position.x - reach, w.mainCamera.position.x + reach);
  for (const Vec3 shift : {Vec3{0.03f, -0.03f, 0}, Vec3{-0.03f, 0.03f, 0}}) {
    canvas.DrawText(text, at + shift, POPUP_SIZE * pop, OUTLINE.WithAlpha(alpha));
  }
  canvas.DrawText(text, at, POPUP_SIZE * pop, Mix(color, WHITE, 0.35f).WithAlpha(alpha));
}
