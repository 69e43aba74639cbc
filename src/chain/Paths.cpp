/*
 * Builds each path's way points from its control points, with tables that make later length and
 * direction lookups cheap. Awake takes the points to world space and Build fills the tables,
 * indexed by segment or by way point. Nothing rebuilds them afterwards, so readers need Awake to
 * have run, and moving the object later leaves the paths where they were.
 */
#include "chain/Paths.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "chain/PathComponent.h"

void Paths::Awake() {
  instance = this;
  std::vector<PathComponent*> components;
  gameObject()->GetComponentsInChildren(components);
  // Components beyond MAX_PATHS are ignored, since the arrays have no slot for them.
  count_ = std::min<int>(int(components.size()), MAX_PATHS);
  for (int i = 0; i < count_; ++i) {
    const PathComponent& path = *components[i];
    std::vector<Vec3> points;
    points.reserve(path.controlPoints.size());
    for (const Vec3& p : path.controlPoints) {
      points.push_back(path.gameObject()->TransformPoint(p));
    }
    Build(i, std::move(points));
  }
}

void Paths::Build(int path, std::vector<Vec3> points) {
  waypoints[path] = BuildWaypoints(points);
  controlPoints[path] = std::move(points);

  const std::vector<Vec3>& w = waypoints[path];
  std::vector<float>& lengths = segmentLengths[path];
  std::vector<Vec3>& directions = segmentDirections[path];
  std::vector<double>& fromStart = distanceFromStart[path];
  std::vector<Vec3>& forwardAxes = forwardSpinAxes[path];
  std::vector<Vec3>& backwardAxes = backwardSpinAxes[path];
  lengths.clear();
  directions.clear();
  forwardAxes.clear();
  backwardAxes.clear();
  // Way point 0 is at distance 0, which makes this table one longer than the segment tables:
  // lengths 2 and 3 give 0, 2, 5.
  fromStart.assign(1, 0.0);
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    const Vec3 d = w[i + 1] - w[i];
    lengths.push_back(d.Length());
    directions.push_back(d.Normalized());
    fromStart.push_back(fromStart.back() + lengths.back());
    forwardAxes.push_back(SpinAxisBetween(w[i], w[i + 1]));
    backwardAxes.push_back(SpinAxisBetween(w[i + 1], w[i]));
  }
}

std::vector<Vec3> Paths::BuildWaypoints(const std::vector<Vec3>& p) {
  const int m = int(p.size());
  if (m <= 1) {
    return p;
  }
  std::vector<Vec3> c;
  c.reserve(m + 2);
  // Each section needs a neighbour on both sides, so c gets an extra point at each end and p[i]
  // sits at c[i + 1].
  c.push_back(p[0] + (p[0] - p[1]));
  c.insert(c.end(), p.begin(), p.end());
  c.push_back(p[m - 1] + (p[m - 1] - p[m - 2]));
  if (p[0] == p[m - 1]) {
    // A closed path continues through its own start and end.
    c[0] = c[m - 1];
    c[m + 1] = c[2];
  }

  const int n = (m + 2) * POINTS_PER_CONTROL_POINT;
  const int sections = m - 1;
  std::vector<Vec3> out;
  out.reserve(n);
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n);
    // At t = 1 the floor equals `sections`, and c[k + 3] would lie past the end. With 4 control
    // points n is 30 and there are 3 sections: i = 15 gives k = 1, u = 0.5, and i = 30 gives k =
    // 2, u = 1, the last control point.
    const int k = std::min(int(std::floor(t * float(sections))), sections - 1);
    const float u = t * float(sections) - float(k);
    const Vec3& a = c[k];
    const Vec3& b = c[k + 1];
    const Vec3& cc = c[k + 2];
    const Vec3& d = c[k + 3];
    const float u2 = u * u;
    const float u3 = u2 * u;
    out.push_back(((-a + b * 3 - cc * 3 + d) * u3 + (a * 2 - b * 5 + cc * 4 - d) * u2 +
                   (-a + cc) * u + b * 2) *
                  0.5f);
  }
  return out;
}

float Paths::LengthBetween(int path, int from, int to) const {
  assert(from <= to);
  const std::vector<double>& fromStart = distanceFromStart[path];
  // Subtracted in double and narrowed last, so short stretches far along a path stay precise.
  return float(fromStart[to] - fromStart[from]);
}
