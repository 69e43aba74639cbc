#pragma once

#include "chain/Attacks.h"
#include "chain/SphereKinds.h"
#include "engine/Instance.h"
#include "engine/Math.h"

class GameObject;

// What the chain asks of the play session (the cannon, the score) that cannot be an event.
// A lower layer tells a higher one what happened through events (SphereController's and
// Sphere's class-wide `on...` events: a group exploded, a path was cleared, a ball fell into
// the hole); a narrow link like these is only for a question that needs an answer or a
// command the chain must issue. The session classes implement them and register in
// `instance`; a chain caller does nothing when none is there:
//   if (BallShooterLink* shooter = BallShooterLink::instance.Get()) shooter->UpdateBalls();

// What the chain needs of the cannon.
class BallShooterLink {
 public:
  static inline Instance<BallShooterLink> instance;

  virtual ~BallShooterLink() = default;

  // Last aiming direction (unit); balls in the cannon and in flight spin by it.
  Vec3 currentDirection{0, 1, 0};

  // Level set-up; every path controller calls it when it starts.
  virtual void SetUp(const Attacks& attacks) = 0;
  // Replaces cannon balls whose colour has left the board.
  virtual void UpdateBalls() = 0;
};

// What the chain needs of the score display.
class ScoreLink {
 public:
  static inline Instance<ScoreLink> instance;

  virtual ~ScoreLink() = default;

  virtual void AddScore(int points) = 0;
};

// The two flower boosters of boss levels (Flowerboster, Flowerdan) set these while they take
// bombs; a shot touching one of their targets (tagged "Key") then goes as it does on a pick-up
// item. Nothing sets them until the boss levels come.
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
