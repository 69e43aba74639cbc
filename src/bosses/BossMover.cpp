#include "bosses/BossMover.h"

#include "bosses/FamilyBoss.h"
#include "engine/World.h"

void BossMover::Start() {
  nextPos = startPos;
  canmove = true;
}

void BossMover::Update() {
  if (!canmove) {
    return;
  }
  GameObject& self = *gameObject();
  // Only the point being walked to counts as a stop, so a boss that starts on the first point
  // walks on to startPos without firing there.
  if (WalkPoints::Reached(self.Position(), nextPos)) {
    Stop(points.After(nextPos));
  }
  self.SetPosition(MoveTowards(self.Position(), nextPos, speed * world().DeltaTime()));
}

void BossMover::Stop(const Vec3& next) {
  nextPos = next;
  canmove = false;
  speed = SPEED_AFTER_STOP;
  if (FamilyBoss* boss = FamilyBoss::InstanceOf(fires_)) {
    boss->Fire();
  }
  world().StartRoutine(this, Rest(world().random.Range(minDelay, maxDelay)));
}

Routine BossMover::Rest(float seconds) {
  co_await Wait(seconds);
  co_await Wait(AFTER_REST);
  canmove = true;
}
