#pragma once

#include <array>
#include <vector>

#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"

// The way points of every path of the level, built once from the path components of the
// path-set object it sits on. Way point 0 is where balls enter; the last one is the end hole.
class Paths : public Behaviour {
 public:
  static constexpr int MAX_PATHS = 2;
  // Way points per section of the spline: (control points + 2) × this many in all.
  static constexpr int POINTS_PER_CONTROL_POINT = 5;

  static inline Instance<Paths> instance;

  std::array<std::vector<Vec3>, MAX_PATHS> waypoints;
  // The authored control points in world space, kept for inspection tools.
  std::array<std::vector<Vec3>, MAX_PATHS> controlPoints;

  // Derived from the way points, so walking a path never takes a square root:
  // segmentLengths[i] = |W[i+1] − W[i]|, segmentDirections[i] = normalise(W[i+1] − W[i]) and
  // distanceFromStart[i] = the sum of the segment lengths before way point i.
  std::array<std::vector<float>, MAX_PATHS> segmentLengths;
  std::array<std::vector<Vec3>, MAX_PATHS> segmentDirections;
  std::array<std::vector<double>, MAX_PATHS> distanceFromStart;

  void Awake() override;

  // The way points of a path from its control points p0 … pm−1: a uniform Catmull-Rom
  // spline through them, ends extended by mirroring (or wrapped when p0 = pm−1), sampled at
  // (m + 2) × 5 points from the parameter 1/n to 1.
  static std::vector<Vec3> BuildWaypoints(const std::vector<Vec3>& controlPoints);

  // Number of paths built.
  int Count() const { return count_; }
  // Path length from way point `from` to way point `to` (from ≤ to).
  float LengthBetween(int path, int from, int to) const;

 private:
  void Build(int path, std::vector<Vec3> points);

  int count_ = 0;
};
