#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chain/SessionLinks.h"
#include "chain/SphereKinds.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "support/PlayHarness.h"

class Sphere;
class World;
class SphereController;

// Every score the chain adds, in order. It lives on its own object, kept across scene loads.
struct ScoreTally : Behaviour, ScoreLink {
  std::vector<int> added;
  int Total() const;
  void AddScore(int points) override { added.push_back(points); }
  static ScoreTally& AddTo(World& world);
};

// Scenario tests of shots and matching: the play scene with a fixture record whose listed wave
// has been spawned and then parked on the straight path ChainLine (way points along y = 0,
// toward +x), a tally of the chain's scores, and shots placed by hand next to their targets.
class ShotHarness {
 public:
  // The head's way point when parked: x ≈ 0.65, so a short chain lies inside the board.
  static constexpr int HEAD_WAYPOINT = 110;

  explicit ShotHarness(std::uint64_t seed = 1);

  // Launches a fixture of tests/data/levels, waits until every wave is spawned, then parks the
  // chain. False (with a failure recorded) when it cannot.
  bool Start(const std::string& fixture, float speed = 0, int headWaypoint = HEAD_WAYPOINT);
  // Like Start, but parks as soon as `balls` balls have been spawned, with later waves still
  // to come.
  bool StartAfterSpawning(const std::string& fixture, int balls, float speed, int headWaypoint);
  // Puts the front segment's head on a way point at a speed, its followers behind it.
  void Park(int headWaypoint, float speed);
  // Puts the segment led by `head` `gap` along the path behind the ball `ahead`.
  void PlaceBehind(Sphere& head, const Sphere& ahead, float gap, float speed);
  // A shot of `kind` in flight along `direction`, placed at `offset` from `target`; it touches
  // the target in the next contact step when it is within reach.
  Sphere* Shoot(Sphere& target, SphereType kind, const Vec3& offset = {0, 0.5f, 0},
                const Vec3& direction = {0, -1, 0});
  // Steps until the game-state stack is one Normal entry and every ball of the path is rolling
  // (none flying, joining or exploding); false when that takes longer than `maxFrames`.
  bool Settle(int maxFrames = 600);
  void StepSeconds(float seconds);

  // The path's balls front first as wave tokens (1..5, h, b, u; P pusher, M multicolour), with
  // ice and protective layers ("2i1"), "*" for a bomb mark, and "|" between segments.
  std::string Chain() const;
  Sphere* Ball(std::size_t i) const;

  PlayHarness play;
  SphereController* path = nullptr;
  // Takes the chain's scores in place of the score counter once a fixture has launched.
  ScoreTally& score;

 private:
  // Launches the fixture, steps until `ready` holds (`what` names it when it never does) and
  // parks the chain.
  template <class Ready>
  bool StartWhen(const std::string& fixture, Ready ready, const char* what, float speed,
                 int headWaypoint);
};
