#pragma once

#include <vector>

#include "chain/Attacks.h"
#include "chain/SphereKinds.h"
#include "engine/Math.h"

class GameObject;
class Sphere;

// The chain calls up into the play session (the session controller, the cannon, the score)
// through these small interfaces, so its includes still point down. The session classes
// derive from them and register themselves; a chain caller does nothing when none is there:
//   if (auto* s = MainControllerLink::instance) s->IncreaseFallingHole();

// What the chain needs of the play-session controller.
class MainControllerLink {
 public:
  static inline MainControllerLink* instance = nullptr;

  virtual ~MainControllerLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  // Paths of the level being played.
  int numPaths = 0;
  // Engine time until which the end-of-level celebration runs.
  float completeTime = 0;

  // A path has spawned all its waves and play took its last ball: the path is cleared.
  virtual void OnCompletePath(int pathIndex) = 0;
  // A path has spawned all its waves and the hole took its last balls: it can never be cleared.
  virtual void OnDrainedPath(int pathIndex) = 0;
  // A ball other than a pusher or the path-trace marker rolled into an end hole.
  virtual void IncreaseFallingHole() = 0;
  // Bonus points shown at a position (the completion bonus of a path).
  virtual void GiveCompliment(const Vec3& position, int points) = 0;
  // completeTime = the later of it and `time`.
  virtual void SetCompleteTime(float time) = 0;

  // After every explosion, in this order, with the exploded group front first.
  // The big burst for four balls or more.
  virtual void BigExplode(const std::vector<Sphere*>& explodedBalls) = 0;
  // The missile to the second boss kind when the whole group has its colour.
  virtual void HitBoss2(const std::vector<Sphere*>& explodedBalls) = 0;
  // Combo and group-size compliments with their bonus points.
  virtual void GiveCompliment(const std::vector<Sphere*>& explodedBalls) = 0;
  // Maybe a pick-up item at the group's middle ball.
  virtual void SpawnRandomItem(const std::vector<Sphere*>& explodedBalls) = 0;
  // The backward booster a chain ball carried: every chain rolls back a second later.
  virtual void DoBackwardAction() = 0;
  // The rain-of-bombs booster a chain ball carried.
  virtual void StartRainBomb() = 0;
};

// What the chain needs of the cannon.
class BallShooterLink {
 public:
  static inline BallShooterLink* instance = nullptr;

  virtual ~BallShooterLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  // Last aiming direction (unit); balls in the cannon and in flight spin by it.
  Vec3 currentDirection{0, 1, 0};

  // Level set-up; every path controller calls it when it starts.
  virtual void SetUp(const Attacks& attacks) = 0;
  // Replaces cannon balls whose colour has left the board.
  virtual void UpdateBalls() = 0;
  // The power-up boosters a chain ball carried: the current ball a bomb, both balls
  // multicolour, the current ball a colour shot.
  virtual void CreateBomb() = 0;
  virtual void CreateMultiColors() = 0;
  virtual void CreateColor() = 0;
};

// What the chain needs of the score display.
class ScoreLink {
 public:
  static inline ScoreLink* instance = nullptr;

  virtual ~ScoreLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  virtual void AddScore(int points) = 0;
};

// The two flower boosters of boss levels set these while they take bombs; a shot touching one
// of their targets (tagged "Key") then goes as it does on a pick-up item.
class FlowerLink {
 public:
  FlowerLink() = delete;
  static inline bool flowerbosterNobom = false;
  static inline bool flowerdanNobom = false;
};

// The marker that rides on a booster-carrying or change-colour ball. Its templates are copied
// by the spawner, which then calls Init on the copy's component of this kind.
class BoosterFollowerLink {
 public:
  virtual ~BoosterFollowerLink() = default;
  virtual void Init(GameObject& target, BallBoosterType kind) = 0;
};
