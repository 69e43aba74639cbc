/*
 * Settles at wake-up, through the shared `instance`, which copy of the object persists.
 */
#include "shell/DonotDestroyOnLoad.h"

#include "engine/World.h"

void DonotDestroyOnLoad::Awake() {
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject()->dontDestroyOnLoad = true;
}
