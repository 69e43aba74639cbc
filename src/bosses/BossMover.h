#pragma once

#include "bosses/WalkPoints.h"
#include "chain/FamilyBossRecord.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// Walks a boss along a cycle of two or three stop points. At each stop the boss fires, then
// rests for a random time between minDelay and maxDelay plus half a second. The first walk,
// to startPos, goes at `speed`; every walk after a stop goes at 1 unit per second.
class BossMover : public Behaviour {
 public:
  // Seconds the mover waits after its random rest before it walks on.
  static constexpr float AFTER_REST = 0.5f;
  static constexpr float SPEED_AFTER_STOP = 1;

  WalkPoints points;
  float maxDelay = 2;
  float minDelay = 1;
  float speed = 1;
  Vec3 startPos;
  // The point being walked to.
  Vec3 nextPos;
  // Walking allowed; false while resting at a stop.
  bool canmove = true;

  // The boss kind whose instance this mover makes fire.
  BossKind Fires() const { return fires_; }

  // Takes startPos as the first point to walk to (the level fills the points at creation).
  void Start() override;
  void Update() override;

 protected:
  explicit BossMover(BossKind fires) : fires_(fires) {}

 private:
  void Stop(const Vec3& next);
  Routine Rest(float seconds);

  BossKind fires_;
};

// The five movers of the boss levels: one design, each firing its own boss kind.
class MovingBossTiki : public BossMover {
 public:
  MovingBossTiki() : BossMover(BossKind::Boss1plus) {}
};
class MovingBoss5 : public BossMover {
 public:
  MovingBoss5() : BossMover(BossKind::Boss5) {}
};
class MovingBoss6 : public BossMover {
 public:
  MovingBoss6() : BossMover(BossKind::Boss6) {}
};
class MovingBoss8 : public BossMover {
 public:
  MovingBoss8() : BossMover(BossKind::Boss8) {}
};
class MovingBoss10 : public BossMover {
 public:
  MovingBoss10() : BossMover(BossKind::Boss10) {}
};
