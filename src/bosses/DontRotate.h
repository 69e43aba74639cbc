#pragma once

#include "engine/Object.h"

// Keeps its object upright on a turning parent: it keeps its place on the parent but not the
// turn.
class DontRotate : public Behaviour {
 public:
  void LateUpdate() override;
};
