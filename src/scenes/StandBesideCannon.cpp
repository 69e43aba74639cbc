/*
 * Re-places the object from the cannon's root in LateUpdate, if one exists.
 */
#include "scenes/StandBesideCannon.h"

#include "session/BallShooter.h"

void StandBesideCannon::LateUpdate() {
  if (const BallShooter* shooter = BallShooter::instance.Get()) {
    gameObject()->SetPosition(shooter->Root().Position() + offset);
  }
}
