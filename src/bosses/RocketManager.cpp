/*
 * Counts kills up to a threshold and turns each full count into one rocket request, placed at the
 * cannon's position.
 */
#include "bosses/RocketManager.h"

#include "bosses/BossKit.h"
#include "engine/World.h"
#include "session/MainController.h"

void RocketManager::Awake() {
  Instance = this;
}

void RocketManager::KillBlockChar() {
  ++killBlockCharCounter;
  // The count restarts before the launch, so a launch that returns null still uses up its cycle.
  if (killBlockCharCounter >= counterBlockCharKill) {
    killBlockCharCounter = 0;
    LaunchRocket();
  }
}

GameObject* RocketManager::LaunchRocket() {
  const MainController* session = MainController::instance.Get();
  const GameObject* cannon = BossKit::FindCannon(world());
  if (!session || !session->bossTarget || !cannon || Rocket.empty() ||
      !world().templates().Has(Rocket)) {
    return nullptr;
  }
  return world().Instantiate(Rocket, cannon->Position());
}
