/*
 * Keeps an object on the boss target and destroys it after a set time.
 */
#include "bosses/FollowBoss.h"

#include "engine/World.h"
#include "session/MainController.h"

void FollowBoss::Init(float time) {
  world().Destroy(gameObject(), time);
  // Places the object on the boss at once instead of waiting for its first regular Update.
  Update();
}

void FollowBoss::Update() {
  const MainController* session = MainController::instance.Get();
  if (const GameObject* boss = session ? session->bossTarget.Get() : nullptr) {
    gameObject()->SetPosition(boss->Position());
  }
}
