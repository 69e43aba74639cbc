#pragma once

#include <array>
#include <string>

#include "chain/FamilyBossRecord.h"
#include "chain/MonoUtils.h"

// How the fixed boss kinds differ: one row per kind, in BossKind order. Everything else about
// them (hearts, curved shots, deaths) is one design, FamilyBoss.
struct FamilyMember {
  enum class Moves {
    Mover,          // a mover walks it and makes it fire at each stop
    TimedTeleport,  // teleports round its positions every 25 s and fires on its own timer
    BackAndForth,   // teleports back and forth every 25 s and on each hit, firing each time
  };
  enum class HitRoute {
    HitAreas,  // separate Boss1Plus_hit areas pass their contacts on
    Missile,   // only the session's homing missile (OnHit)
    Contact,   // its own contact area
  };
  enum class Ring { None, Always, WhenSet };

  BossKind kind;
  const char* name;  // the class name the game has always used: "Boss1plus", "Boss2", ...
  Moves moves;
  std::string MonoUtils::*projectile;
  // Fire animations for the first and the second of two alternating shots; Boss2 has one.
  const char* fireRight;
  const char* fireLeft;
  const char* hitAnimation;  // empty: none
  HitRoute hitRoute;
  Ring ring;
  bool reward;  // its death pays 5 rubies 2.5 s after the killing hit
  // Seconds after a shot's path ends before its shots go; negative: the shot goes at once.
  float cleanUpDelay;

  bool Alternates() const { return moves != Moves::TimedTeleport; }
  bool Teleports() const { return moves != Moves::Mover; }
};

const std::array<FamilyMember, BOSS_KINDS>& FamilyMembers();
const FamilyMember& MemberOf(BossKind kind);
