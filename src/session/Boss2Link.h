#pragma once

#include "engine/Instance.h"
#include "engine/Object.h"

// What the play session needs of the second boss kind, which registers itself here when it
// is created: where missiles fly to and the hit they deal. The boss layer's second boss kind
// implements it; none until the boss has come.
class Boss2Link {
 public:
  static inline Instance<Boss2Link> instance;

  virtual ~Boss2Link() = default;

  // The point missiles fly to.
  Ref<GameObject> fireTr;

  // A missile arrived: the boss loses a heart unit.
  virtual void OnHit() = 0;
};
