/*
 * Plays a requested animation on track 0 and queues a looping "idle" behind it on the same track.
 * An object without a skeleton, or one already playing that animation, is left alone. Awake
 * publishes the instance.
 */
#include "session/Ctr_Green.h"

#include "engine/Skeleton.h"
#include "engine/World.h"

namespace {
constexpr float LEAVE_DELAY = 1;
}  // namespace

void Ctr_Green::Awake() {
  instance = this;
}

void Ctr_Green::AnimationHit(GameObject* obj, const std::string& nameAnimation, bool loop) {
  auto* skeleton = obj ? obj->GetComponent<SkeletonAnimation>() : nullptr;
  if (!skeleton || skeleton->GetCurrent(0) == nameAnimation) {
    return;
  }
  skeleton->SetAnimation(0, nameAnimation, loop);
  skeleton->AddAnimation(0, "idle", true);
}

void Ctr_Green::MeoRun(const std::string& KieuCd) {
  AnimationHit(gameObject(), KieuCd, false);
}

void Ctr_Green::AnMeo_Win() {
  world().Destroy(gameObject(), LEAVE_DELAY);
}
