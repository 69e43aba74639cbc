#pragma once

#include "engine/Math.h"

// The stop points of something that walks a cycle of two or three points in the level, and the
// rule for the point after the one just reached.
struct WalkPoints {
  Vec3 pos1, pos2, pos3;
  // True: the cycle is pos1, pos2 only.
  bool haidiem = false;

  // Standing on a point means within 0.00001 units of it.
  static bool Reached(const Vec3& at, const Vec3& point) {
    return (at - point).SqrLength() < 0.0000000001f;
  }
  // The point that follows `reached` on the cycle: pos1 leads to pos2, pos2 to pos3 (pos1
  // with two points) and pos3 to pos1.
  Vec3 After(const Vec3& reached) const {
    if (Reached(reached, pos1)) {
      return pos2;
    }
    if (Reached(reached, pos2)) {
      return haidiem ? pos1 : pos3;
    }
    return pos1;
  }
};
