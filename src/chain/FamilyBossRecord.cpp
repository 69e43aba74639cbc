/*
 * Maps each fixed boss kind to the level record fields that hold its settings, using pointers to
 * members, so one piece of code can read any kind's settings from any Attacks object. Two builders
 * fill the rows, one for kinds that teleport and one for kinds that walk, and the lookup indexes
 * the resulting table by kind. The field names stored beside the pointers must match the members
 * they describe.
 */
#include "chain/FamilyBossRecord.h"

namespace {

using A = Attacks;

// Builds a row for a kind with its own fire settings and a position list. The values follow the
// declaration order of FamilyBossRecord. The two empty initialisers at the end leave the mover
// points null, which is what makes Walks() return false.
constexpr FamilyBossRecord Teleporting(BossKind kind, const char* name, bool A::*wanted,
                                       float A::*fireSpeed, float A::*fireInterval,
                                       const char* fireIntervalField, int A::*heartStrength,
                                       const char* heartStrengthField,
                                       std::vector<Vec3> A::*positions,
                                       const char* positionsField) {
  return {kind,
          name,
          wanted,
          fireSpeed,
          fireInterval,
          true,
          fireIntervalField,
          heartStrength,
          heartStrengthField,
          positions,
          positionsField,
          {},
          {}};
}

// Builds a row with three mover points and no position list. The fire interval is still filled in,
// but readsFireInterval is false, so a reader should check that flag before relying on it.
constexpr FamilyBossRecord Walking(BossKind kind, const char* name, bool A::*wanted,
                                   int A::*heartStrength, const char* heartStrengthField,
                                   std::array<Placement A::*, 3> points,
                                   std::array<const char*, 3> pointFields) {
  // Every walking kind fires at its mover's stops with the first walking kind's speed.
  return {kind,
          name,
          wanted,
          &A::boss1plus_FireSpeed,
          &A::boss1plus_FireInterval,
          false,
          "boss1plus_FireInterval",
          heartStrength,
          heartStrengthField,
          nullptr,
          "",
          points,
          pointFields};
}

// Row order must equal BossKind order because RecordOf uses the kind as an index: Boss5 has value
// 3 and must be the fourth row. A new kind needs its enumerator, its row at the same place and a
// larger BOSS_KINDS.
const std::array<FamilyBossRecord, BOSS_KINDS> RECORDS = {{
    Walking(BossKind::Boss1plus, "boss1plus", &A::boss1plus, &A::boss1plus_HeartStrength,
            "boss1plus_HeartStrength", {&A::PositionA, &A::PositionB, &A::PositionC},
            {"PositionA", "PositionB", "PositionC"}),
    Teleporting(BossKind::Boss2, "boss2", &A::boss2, &A::boss2_FireSpeed, &A::boss2_FireInterval,
                "boss2_FireInterval", &A::boss2_HeartStrength, "boss2_HeartStrength",
                &A::boss2_Positions, "boss2_Positions"),
    Teleporting(BossKind::Boss4, "boss4", &A::boss4, &A::boss4_FireSpeed, &A::boss4_FireInterval,
                "boss4_FireInterval", &A::boss4_HeartStrength, "boss4_HeartStrength",
                &A::boss4_Positions, "boss4_Positions"),
    Walking(BossKind::Boss5, "boss5", &A::boss5, &A::boss5_HeartStrength, "boss5_HeartStrength",
            {&A::PositionA5, &A::PositionB5, &A::PositionC5},
            {"PositionA5", "PositionB5", "PositionC5"}),
    Teleporting(BossKind::Boss6, "boss6", &A::boss6, &A::boss6_FireSpeed, &A::boss6_FireInterval,
                "boss6_FireInterval", &A::boss6_HeartStrength, "boss6_HeartStrength",
                &A::boss6_Positions, "boss6_Positions"),
    Teleporting(BossKind::Boss7, "boss7", &A::boss7, &A::boss7_FireSpeed, &A::boss7_FireInterval,
                "boss7_FireInterval", &A::boss7_HeartStrength, "boss7_HeartStrength",
                &A::boss7_Positions, "boss7_Positions"),
    Walking(BossKind::Boss8, "boss8", &A::boss8, &A::boss8_HeartStrength, "boss8_HeartStrength",
            {&A::PositionA8, &A::PositionB8, &A::PositionC8},
            {"PositionA8", "PositionB8", "PositionC8"}),
    Walking(BossKind::Boss10, "boss10", &A::boss10, &A::boss10_HeartStrength,
            "boss10_HeartStrength", {&A::PositionA10, &A::PositionB10, &A::PositionC10},
            {"PositionA10", "PositionB10", "PositionC10"}),
}};

}  // namespace

const std::array<FamilyBossRecord, BOSS_KINDS>& FamilyBossRecords() {
  return RECORDS;
}

const FamilyBossRecord& RecordOf(BossKind kind) {
  // The index is not checked, so kind must be one of the declared enumerators.
  return RECORDS[std::size_t(kind)];
}
