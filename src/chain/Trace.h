#pragma once

#include "chain/Sphere.h"

// The path-trace marker: runs the path once by itself at its template's speed when a level
// starts, showing where the chains will roll. It is not one of the path's balls, so it moves
// itself and is gone once it reaches the hole.
class Trace : public Sphere {
 public:
  void Update() override;
};
