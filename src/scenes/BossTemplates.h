#pragma once

#include "engine/World.h"

class MonoUtils;

// The configurable boss, its second form and the block character, what they fire, the
// rockets with their cage and manager, and the effects of hits, deaths and rewards.
inline constexpr const char* BOSS_A1 = "BossA1";
inline constexpr const char* BOSS_A1_SECOND_FORM = "BossA1Tyrant";
inline constexpr const char* BLOCK_CHAR = "BlockChar";
inline constexpr const char* ROCKET_MANAGER = "RocketManager";

void RegisterBossTemplates(TemplateRegistry& templates);
// The registry's names of the bosses' effects.
void FillBossTemplateNames(MonoUtils& utils);
