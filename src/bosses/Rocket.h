#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

// A homing rocket that flies at the boss: the boss takes a heart unit from it, is frozen for
// `delay` seconds and destroys it. A cage shows around the boss for that time once the rocket
// is gone.
class Rocket : public Behaviour {
 public:
  static constexpr float AIM_ABOVE = 0.5f;

  float speed = 10;
  float delay = 3;        // seconds the boss stays frozen and caged
  std::string cageFX;     // FollowBoss template
  Vec3 heading{0, 1, 0};  // state: unit direction of its latest step

  // Flies straight at the boss target; with no boss left it has nothing to fly at and goes.
  void Update() override;
  void OnDestroy() override;
};
