/*
 * Handles a "Boss2Fire" object touching the cannon: the shooter takes the hit, an effect appears
 * in front and a sound is requested. A missing shooter or effect template skips only its own step.
 */
#include "session/CannonMain.h"

#include "chain/MonoUtils.h"
#include "engine/World.h"
#include "session/BallShooter.h"
#include "shell/Sound.h"

void CannonMain::OnTriggerEnter(GameObject& other) {
  if (other.tag != "Boss2Fire") {
    return;
  }
  if (BallShooter* shooter = BallShooter::instance.Get()) {
    shooter->HitByFire(other);
  }
  if (const MonoUtils* utils = MonoUtils::instance.Get(); utils && !utils->TrungCannon.empty()) {
    // In front of the cannon.
    world().Instantiate(utils->TrungCannon, gameObject()->Position() - Vec3{0, 0, 1});
  }
  Sound::PlayIfPresent(Sound::Others::Boss2_win, 0.5f);
}
