#include "scenes/ShotTrail.h"

void ShotTrail::LateUpdate() {
  const Vec3 at = gameObject()->Position();
  // A shot resting at its path's end adds nothing, so its tail shrinks away behind it.
  if (!points_.empty() && Distance(points_.front(), at) < 0.01f) {
    points_.pop_back();
    return;
  }
  points_.push_front(at);
  if (points_.size() > POINTS) {
    points_.pop_back();
  }
}

Vec3 ShotTrail::Heading() const {
  if (points_.size() < 2) {
    return {0, -1, 0};
  }
  const Vec3 step = (points_[0] - points_[1]).Normalized();
  return step == Vec3{} ? Vec3{0, -1, 0} : step;
}
