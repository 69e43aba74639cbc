#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

// One path of a path set as authored: its control points, in the object's local space, from
// the entry to the end hole. Paths turns them into way points when the set is created.
class PathComponent : public Component {
 public:
  std::vector<Vec3> controlPoints;
};
