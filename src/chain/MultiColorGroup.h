#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "chain/SphereKinds.h"

// What a multicolour ball explodes with. One rule for every view of a chain: a path's own
// balls, and the copies of a path the built-in player tries its shots on.

// A multicolour ball reaches the ball ahead unless it is hidden, and the ball behind unless it
// is hidden or a pusher.
constexpr bool ReachedAhead(SphereType kind) {
  return kind != SphereType::Hidden;
}
constexpr bool ReachedBehind(SphereType kind) {
  return kind != SphereType::Hidden && kind != SphereType::Pusher;
}

// The group a multicolour `ball` forms, front first; empty when it reaches no ball. `Chain`
// names a ball by `Chain::Ball` (`Chain::NONE` for none) and gives, for a ball:
//   NewLeader(b), NewFollower(b)  the linked neighbour it reaches ahead and behind, or NONE
//   Run(b)                        the run of its kind it belongs to, front first
// Between two balls it joins both their runs; at a segment's end it takes its neighbour's
// run, or the next two balls whatever their colours when that run is shorter.
template <class Chain>
std::vector<typename Chain::Ball> MultiColorGroup(const Chain& chain, typename Chain::Ball ball) {
  using Ball = typename Chain::Ball;
  // Runs may overlap when bomb marks join them: each ball counts once.
  auto append = [](std::vector<Ball>& group, const std::vector<Ball>& run) {
    for (const Ball b : run) {
      if (std::find(group.begin(), group.end(), b) == group.end()) {
        group.push_back(b);
      }
    }
  };
  const Ball l = chain.NewLeader(ball);
  const Ball f = chain.NewFollower(ball);
  std::vector<std::vector<Ball>> candidates;
  if (l != Chain::NONE && f != Chain::NONE) {
    // Two runs of any colours joined by this ball.
    std::vector<Ball> both = chain.Run(l);
    append(both, {ball});
    append(both, chain.Run(f));
    candidates.push_back(std::move(both));
  } else if (f != Chain::NONE) {
    std::vector<Ball> run{ball};
    append(run, chain.Run(f));
    candidates.push_back(std::move(run));
    if (const Ball ff = chain.NewFollower(f); ff != Chain::NONE) {
      candidates.push_back({ball, f, ff});
    }
  } else if (l != Chain::NONE) {
    std::vector<Ball> run = chain.Run(l);
    append(run, {ball});
    candidates.push_back(std::move(run));
    if (const Ball ll = chain.NewLeader(l); ll != Chain::NONE) {
      candidates.push_back({ll, l, ball});  // front first, like every group
    }
  }
  std::vector<Ball> longest;
  for (std::vector<Ball>& candidate : candidates) {
    if (candidate.size() > longest.size()) {
      longest = std::move(candidate);
    }
  }
  return longest;
}
