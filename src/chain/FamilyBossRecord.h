#pragma once

#include <array>
#include <vector>

#include "chain/Attacks.h"
#include "engine/Math.h"

// The eight fixed boss kinds a level record can ask for by a flag.
enum class BossKind : int {
  Boss1plus,
  Boss2,
  Boss4,
  Boss5,
  Boss6,
  Boss7,
  Boss8,
  Boss10,
};
inline constexpr int BOSS_KINDS = 8;

// Where a fixed boss kind's settings live in the level record. Some kinds share another
// kind's fire speed and interval, as the record has always had it.
struct FamilyBossRecord {
  BossKind kind;
  const char* name;  // the kind's name, also its flag's field
  bool Attacks::*wanted;
  float Attacks::*fireSpeed;
  float Attacks::*fireInterval;
  // Whether the kind uses fireInterval (its fire timer or its protection ring's period).
  bool readsFireInterval;
  const char* fireIntervalField;
  int Attacks::*heartStrength;
  const char* heartStrengthField;
  // Teleport positions; null for kinds that walk.
  std::vector<Vec3> Attacks::*positions;
  const char* positionsField;
  // The three stop points of a walking kind (the second is where it first heads); null for
  // kinds that teleport.
  std::array<Placement Attacks::*, 3> moverPoints;
  std::array<const char*, 3> moverPointFields;

  bool Walks() const { return moverPoints[0] != nullptr; }
};

// One row per kind, in BossKind order.
const std::array<FamilyBossRecord, BOSS_KINDS>& FamilyBossRecords();
const FamilyBossRecord& RecordOf(BossKind kind);
