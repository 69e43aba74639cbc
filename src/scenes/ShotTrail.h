#pragma once

#include <cstddef>
#include <deque>

#include "engine/Math.h"
#include "engine/Object.h"

// Where a flying projectile has been, newest first, sampled every frame: its look draws the
// tail along the curve and points its head the way it flies.
class ShotTrail : public Behaviour {
 public:
  static constexpr std::size_t POINTS = 10;

  void LateUpdate() override;
  const std::deque<Vec3>& Points() const { return points_; }
  // The unit direction of the latest step; straight down before it has moved.
  Vec3 Heading() const;

 private:
  std::deque<Vec3> points_;
};
