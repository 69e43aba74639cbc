/*
 * Adds up frame time while its object's position is unchanged, and destroys the object once
 * BURN_OUT is reached.
 */
#include "bosses/SpentShot.h"

#include "engine/World.h"

void SpentShot::Start() {
  last_ = gameObject()->Position();
}

void SpentShot::LateUpdate() {
  const Vec3 now = gameObject()->Position();
  if (now == last_) {
    restTime += world().DeltaTime();
  } else {
    restTime = 0;
  }
  last_ = now;
  if (restTime >= BURN_OUT && !gameObject()->IsDestroying()) {
    world().Destroy(gameObject());
  }
}
