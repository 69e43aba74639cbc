/*
 * Turns state owned by other components into what the player sees: animator states, the toast, the
 * guide, the cannon and the chain pause are read afresh, and scale, opacity, position or label
 * text is set from them. Nearly all of it runs in LateUpdate and keeps little of its own, so a
 * look follows its source without being told of changes. Awake finds the neighbours on the same
 * object and records the resting place that later motion is measured from.
 */
#include "scenes/InterfaceLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "engine/Animator.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "scenes/BoardView.h"
#include "scenes/CannonView.h"
#include "session/BallShooter.h"
#include "shell/Guide.h"
#include "shell/TimerText.h"
#include "shell/Toast.h"
#include "shell/UiGroup.h"
#include "shell/UiText.h"

void ComplimentLook::Awake() {
  anim_.Reset(gameObject()->GetComponent<Animator>());
  group_.Reset(gameObject()->GetComponent<UiGroup>());
  if (!group_) {
    group_.Reset(gameObject()->AddComponent<UiGroup>());
  }
  group_->alpha = 0;
  // Taken once, so each later search starts from the authored place and not from wherever the
  // badge was last moved.
  usual_ = gameObject()->Position();
}

// Depth is ignored, and the strict comparison lets boxes touch: half widths 3.6 and 1 overlap with
// centres 4 apart but not 5 apart.
bool BoardBox::Overlaps(const BoardBox& other) const {
  return std::fabs(center.x - other.center.x) < halfWidth + other.halfWidth &&
         std::fabs(center.y - other.center.y) < halfHeight + other.halfHeight;
}

BoardBox ComplimentLook::BoxAt(const Vec3& at) {
  return {at, HALF_WIDTH, HALF_HEIGHT};
}

std::vector<BoardBox> ComplimentLook::Keepouts() {
  std::vector<BoardBox> boxes;
  if (const Paths* paths = Paths::instance.Get()) {
    constexpr float HOLE = BoardView::HOLE_RADIUS + BoardView::HOLE_GLOW;
    for (const std::vector<Vec3>& path : paths->waypoints) {
      if (!path.empty()) {
        boxes.push_back({path.back(), HOLE, HOLE});
      }
    }
  }
  if (const BallShooter* cannon = BallShooter::instance.Get()) {
    boxes.push_back({cannon->Root().Position(), CannonView::REACH, CannonView::REACH});
  }
  return boxes;
}

// From a height of 2 the tries go 2, 2.25, 1.75, 2.5, 1.5 and so on, so the higher spot wins a
// tie. A try outside LOWEST to HIGHEST is skipped while the other direction goes on.
Vec3 ComplimentLook::ClearSpot(const Vec3& usual, const std::vector<BoardBox>& keepouts) {
  auto clear = [&keepouts](const Vec3& at) {
    const BoardBox box = BoxAt(at);
    return std::none_of(keepouts.begin(), keepouts.end(),
                        [&box](const BoardBox& keepout) { return box.Overlaps(keepout); });
  };
  // Outward from the usual height, one step up then one down.
  for (float shift = 0; shift <= HIGHEST - LOWEST; shift += STEP) {
    for (const float y : {usual.y + shift, usual.y - shift}) {
      const Vec3 at{usual.x, y, usual.z};
      if (y >= LOWEST && y <= HIGHEST && clear(at)) {
        return at;
      }
    }
  }
  return usual;
}

void ComplimentLook::LateUpdate() {
  if (!anim_ || !group_) {
    return;
  }
  if (!anim_->IsInState("Show")) {
    group_->alpha = 0;
    // Ready where the next compliment will not hide the hole or the cannon.
    gameObject()->SetPosition(ClearSpot(usual_, Keepouts()));
    return;
  }
  // The pop ends at 0.25 s, the fade starts at 1.3 - 0.35 = 0.95 s, and the swell reaches 1.06 as
  // the show ends.
  const float t = anim_->StateTime();
  const float pop = Evaluate(Ease::EaseOutBack, Clamp01(t / POP_SECONDS));
  const float fade = Clamp01((SHOW_SECONDS - t) / FADE_SECONDS);
  // A slow swell while it holds keeps the word alive.
  const float scale = pop * (1 + 0.06f * Clamp01(t / SHOW_SECONDS));
  group_->alpha = fade;
  gameObject()->SetLocalScale({scale, scale, 1});
}

void StarRevealLook::LateUpdate() {
  int count = 0;
  if (anim) {
    const std::string& state = anim->CurrentStateName();
    count = state == "One" ? 1 : state == "Two" ? 2 : state == "Three" ? 3 : 0;
  }
  const float t = anim ? anim->StateTime() : 0;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    UiStar* star = stars[i].Get();
    if (!star) {
      continue;
    }
    // Star i starts i * 0.35 s into the state. In "Two" at 0.5 s the first star is at full size,
    // the second is 0.15 s into its pop and the third stays unlit.
    const float since = t - float(i) * STAR_GAP_SECONDS;
    const bool lit = int(i) < count && since >= 0;
    star->lit = lit;
    const float s =
        lit ? 0.4f + 0.6f * Evaluate(Ease::EaseOutBack, Clamp01(since / POP_SECONDS)) : 1.0f;
    star->gameObject()->SetLocalScale({s, s, 1});
  }
}

void DriftUp::Update() {
  gameObject()->SetLocalPosition(gameObject()->LocalPosition() +
                                 Vec3(0, speed * world().DeltaTime()));
}

void ToastLook::Awake() {
  toast_.Reset(gameObject()->GetComponent<Toast>());
  group_.Reset(gameObject()->GetComponent<UiGroup>());
  if (!group_) {
    group_.Reset(gameObject()->AddComponent<UiGroup>());
  }
  group_->alpha = 0;
  restPosition_ = gameObject()->LocalPosition();
}

void ToastLook::LateUpdate() {
  const Toast* toast = toast_.Get();
  if (!toast || !group_) {
    return;
  }
  if (UiText* label = message.Get()) {
    label->text = toast->messageText;
  }
  const float dt = world().DeltaTime();
  // Stepping from the current alpha lets a message that arrives during the fade out brighten from
  // there without a jump.
  alpha_ = toast->IsShown() ? Clamp01(alpha_ + dt / FADE_IN_SECONDS)
                            : Clamp01(alpha_ - dt / Toast::HIDE_TIME);
  group_->alpha = alpha_;
  // At alpha 0 the offset is the full RISE downward; at alpha 1 it is zero.
  const float rise = Evaluate(Ease::EaseOutBack, alpha_);
  gameObject()->SetLocalPosition(restPosition_ + Vec3(0, RISE * (rise - 1)));
}

void ToastBackground::Draw(Canvas& canvas) {
  if (const UiText* label = message.Get()) {
    width = canvas.MeasureText(label->text, label->size) + Toast::BACKGROUND_PADDING;
  }
  UiPanel::Draw(canvas);
}

void GuideLook::LateUpdate() {
  const Guide* guide = gameObject()->GetComponent<Guide>();
  if (UiText* label = text.Get(); label && guide) {
    label->text = guide->messageText;
  }
}

void FollowCannon::LateUpdate() {
  if (const BallShooter* cannon = BallShooter::instance.Get()) {
    const Vec3 at = cannon->Root().Position() + offset;
    gameObject()->SetPosition({at.x, at.y, gameObject()->Position().z});
  }
}

void PauseCountdown::LateUpdate() {
  TimerText* clock = timer.Get();
  if (!clock) {
    return;
  }
  const bool holding = SphereController::isPausing;
  // A changed end time marks a new or prolonged pause. Rounding up makes 2.3 s left start the
  // clock at 3.
  if (holding && SphereController::endPausedTime != countedEnd_) {
    countedEnd_ = SphereController::endPausedTime;
    clock->SetTime(int(std::ceil(countedEnd_ - world().Time())));
    clock->Run();
  } else if (!holding && countedEnd_ >= 0) {
    countedEnd_ = -1;
    clock->Stop();
  }
  if (UiText* label = text.Get()) {
    label->text = clock->text;
  }
  // This component must sit outside the content it hides, and it switches the content only on a
  // change.
  if (GameObject* shown = content.Get(); shown && shown->ActiveSelf() != holding) {
    shown->SetActive(holding);
  }
}
