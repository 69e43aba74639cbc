/*
 * Runs the flower's firing cycle. A set canshoot lets Update start the animation and schedule
 * Release, which creates the shot and schedules canshoot's return. With the defaults, shots are at
 * least 4.5 s apart: 4 s of rest and 0.5 s of animation.
 */
#include "bosses/HoaBooter.h"

#include "bosses/HazardHold.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "shell/Timer.h"

void HoaBooter::Awake() {
  instance = this;
  canshoot = false;
  if (!skeletonAnimation) {
    skeletonAnimation.Reset(gameObject()->GetComponent<SkeletonAnimation>());
  }
}

void HoaBooter::Start() {
  const GameObject* spawn = gameObject()->Find("Danposi");
  // Read once, so later shots leave from this point even if the flower moves.
  BosterSpawnPos = (spawn ? spawn : gameObject())->Position();
  Timer::Schedule(this, delayBeforeFiring, [this] { canshoot = true; });
}

void HoaBooter::Update() {
  // A held flower keeps its turn for when play goes on.
  if (!canshoot || HazardsHeld()) {
    return;
  }
  if (SkeletonAnimation* skeleton = skeletonAnimation.Get()) {
    skeleton->SetAnimation(0, "ban", false);
    skeleton->AddAnimation(0, "idle", true);
  }
  // Cleared before the wait, or Update would restart the animation and schedule another release
  // every frame.
  canshoot = false;
  Timer::Schedule(this, RELEASE_DELAY, [this] { Release(); });
}

void HoaBooter::Release() {
  world().Instantiate(BosterBullet, BosterSpawnPos, Quat{});
  Timer::Schedule(this, delayBeforeFiring, [this] { canshoot = true; });
}
