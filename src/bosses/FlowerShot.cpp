/*
 * Arms flower shots and ends an armed one at its first ball. Subclasses call SetArmed as they
 * move, and the state is published only for the current shot, so an older one cannot overwrite it.
 */
#include "bosses/FlowerShot.h"

#include "chain/MonoUtils.h"
#include "engine/World.h"
#include "session/BallShooter.h"
#include "shell/Sound.h"

void FlowerShot::SetArmed(bool armed) {
  nobom = armed;
  if (IsCurrent()) {
    Publish(armed);
  }
}

void FlowerShot::OnTriggerEnter(GameObject& other) {
  // Once the shot is being destroyed, a second ball earns no further bomb.
  if (!nobom || other.tag != "Sphere" || gameObject()->IsDestroying()) {
    return;
  }
  if (BallShooter* cannon = BallShooter::instance.Get()) {
    cannon->CreateBomb();
  }
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    world().Instantiate(utils->bombExplosion, gameObject()->Position() - Vec3{0, 0, 1});
  }
  Sound::PlayIfPresent(Sound::Others::Bang);
  world().Destroy(gameObject());
}

void FlowerShot::OnDestroy() {
  // A replaced shot leaves the newer one's published state alone.
  if (IsCurrent()) {
    Publish(false);
  }
}
