/*
 * Turns its object towards the boss target each frame, keeping the last rotation while there is no
 * target.
 */
#include "bosses/LootAtBoss.h"

#include <cmath>

#include "session/MainController.h"

float LootAtBoss::AngleTowards(const Vec3& from, const Vec3& target) {
  const Vec3 d = target - from;
  // atan2 measures from the x axis but the object points along y, hence the 90: a target straight
  // above gives 90 - 90 = 0, one to the right 0 - 90 = -90.
  return std::atan2(d.y, d.x) * RAD_TO_DEG - 90;
}

void LootAtBoss::Update() {
  const MainController* session = MainController::instance.Get();
  const GameObject* boss = session ? session->bossTarget.Get() : nullptr;
  if (!boss) {
    return;
  }
  GameObject& self = *gameObject();
  self.SetRotation(Quat::FromZ(AngleTowards(self.Position(), boss->Position() + offset)));
}
