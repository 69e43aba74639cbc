#pragma once

#include "chain/Attacks.h"

enum class BossSlot : std::int32_t;

// A boss behaviour that takes its settings from the level record. The play session hands the
// record to every such component of a boss it creates, right after copying the template and
// before the boss's start step; `slot` says which record row made it.
class BossRecordTaker {
 public:
  virtual ~BossRecordTaker() = default;
  virtual void TakeRecordSettings(BossSlot slot, const Attacks& record) = 0;
};
