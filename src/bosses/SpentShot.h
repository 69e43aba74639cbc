#pragma once

#include "engine/Object.h"

// A tower's shot that has come to rest at the end of its throw burns out there, so shots that
// crossed no ball do not pile up at the rim of the board.
class SpentShot : public Behaviour {
 public:
  // Seconds at rest before it goes.
  static constexpr float BURN_OUT = 0.3f;

  // Seconds it has stood still (for its look's fade).
  float restTime = 0;

  void Start() override;
  void LateUpdate() override;

 private:
  Vec3 last_;
};
