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
  // The axis a ball rolling along segment i spins about, across the segment in the x-y plane:
  // forwardSpinAxes[i] = normalise(perpendicular(W[i+1] − W[i])) toward the end,
  // backwardSpinAxes[i] = normalise(perpendicular(W[i] − W[i+1])) toward the start.
  std::array<std::vector<Vec3>, MAX_PATHS> forwardSpinAxes;
  std::array<std::vector<Vec3>, MAX_PATHS> backwardSpinAxes;

  void Awake() override;

  // The way points of a path from its control points p0 … pm−1: a uniform Catmull-Rom
  // spline through them, ends extended by mirroring (or wrapped when p0 = pm−1), sampled at
  // (m + 2) × 5 points from the parameter 1/n to 1.
  static std::vector<Vec3> BuildWaypoints(const std::vector<Vec3>& controlPoints);

  // Number of paths built.
  int Count() const { return count_; }
  // Path length from way point `from` to way point `to` (from ≤ to).
  float LengthBetween(int path, int from, int to) const;
  // The spin axis of a ball at way point `from` rolling toward its neighbour `from` + `step`
  // (±1); null when that neighbour is off the path.
  const Vec3* SpinAxis(int path, int from, int step) const {
    const int segments = int(forwardSpinAxes[path].size());
    if (step == 1) {
      return from >= 0 && from < segments ? &forwardSpinAxes[path][from] : nullptr;
    }
    if (step == -1) {
      return from >= 1 && from <= segments ? &backwardSpinAxes[path][from - 1] : nullptr;
    }
    return nullptr;
  }
  // The axis across the way from `from` to `to`, the same whether precomputed or not.
  static Vec3 SpinAxisBetween(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    return Vec3{-d.y, d.x, 0}.Normalized();
  }

 private:
  void Build(int path, std::vector<Vec3> points);

  int count_ = 0;
};
