#pragma once

#include "bosses/Tower.h"

// The ice tower that stands in a boss level's scenery: every 4 s an ice shot in any direction
// that adds an ice layer to a chain ball it crosses ("IceFire").
class FireTower : public Tower {
 public:
  static constexpr float PERIOD = 4;

  FireTower() { fireSpeed = 8; }

 protected:
  float Period() const override { return PERIOD; }
  int MinAngle() const override { return -180; }
  int MaxAngle() const override { return 180; }
  std::string ShotTemplate() const override;
};
