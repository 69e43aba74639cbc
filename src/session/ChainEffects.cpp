/*
 * Forwards each call to its replacement function when set, otherwise to SphereController.
 */
#include "session/ChainEffects.h"

#include "chain/SphereController.h"

void ChainEffects::Pause() {
  if (pause) {
    pause();
  } else {
    SphereController::Pause();
  }
}

void ChainEffects::Backward() {
  if (backward) {
    backward();
  } else {
    SphereController::Backward();
  }
}
