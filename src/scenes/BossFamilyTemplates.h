#pragma once

#include "engine/World.h"

class MonoUtils;

// Template names of the fixed boss kinds (as the play scene's registry names them), their
// projectiles and the homing missile sent to Boss2.
inline constexpr const char* BOSS2_MISSILE = "Boss2Missile";

// Registers the eight boss kinds, their six projectiles and the missile.
void RegisterBossFamilyTemplates(TemplateRegistry& templates);
// Names them in the play scene's registry.
void FillBossFamilyNames(MonoUtils& utils);
