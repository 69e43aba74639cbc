#include "scenes/InterfaceLooks.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "scenes/UiKit.h"
#include "shell/UiGroup.h"

void ComplimentLook::Awake() {
  anim_.Reset(gameObject()->GetComponent<Animator>());
  group_.Reset(gameObject()->GetComponent<UiGroup>());
  if (!group_) {
    group_.Reset(gameObject()->AddComponent<UiGroup>());
  }
  group_->alpha = 0;
}

void ComplimentLook::LateUpdate() {
  if (!anim_ || !group_) {
    return;
  }
  if (!anim_->IsInState("Show")) {
    group_->alpha = 0;
    return;
  }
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
