#pragma once

#include "engine/Object.h"

// What the play session needs of the second boss kind, which registers itself here when it
// is created: where missiles fly to and the hit they deal. None until the boss has come.
class Boss2Link {
 public:
  static inline Boss2Link* instance = nullptr;

  virtual ~Boss2Link() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  // The point missiles fly to.
  Ref<GameObject> fireTr;

  // A missile arrived: the boss loses a heart unit.
  virtual void OnHit() = 0;
};
