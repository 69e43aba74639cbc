/*
 * Answers questions about all balls in play by walking the controllers in SphereController::All();
 * no count is stored.
 */
#include "chain/MonoUtils.h"

#include <algorithm>

#include "chain/Sphere.h"
#include "chain/SphereController.h"

void MonoUtils::Awake() {
  instance = this;
}

int MonoUtils::GetTotalBalls() {
  int total = 0;
  for (const SphereController* controller : SphereController::All()) {
    total += int(controller->spheres.size());
  }
  return total;
}

std::vector<Vec3> MonoUtils::GetPositions() {
  const std::vector<SphereController*> controllers = SphereController::All();
  std::vector<Vec3> positions;
  if (controllers.empty()) {
    return positions;
  }
  // Takes the longer of the first two paths.
  std::size_t rows = controllers[0]->spheres.size();
  if (controllers.size() > 1) {
    rows = std::max(rows, controllers[1]->spheres.size());
  }
  for (std::size_t r = 0; r < rows; ++r) {
    for (const SphereController* controller : controllers) {
      // Shorter paths drop out: sizes 3 and 1 give path 0, path 1, path 0, path 0.
      if (r < controller->spheres.size()) {
        positions.push_back(controller->spheres[r]->gameObject()->Position());
      }
    }
  }
  return positions;
}
