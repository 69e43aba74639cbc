#pragma once

#include "engine/World.h"

// Template names of the cannon and what stands around it.
inline constexpr const char* CANNON_ROOT = "CannonRoot";
inline constexpr const char* CANNON_BOUND = "Bound";
inline constexpr const char* CANNON_RAIL = "CannonRail";
inline constexpr const char* CANNON_CREW = "Ctr_Green";

// Registers the cannon (its root with background, body, seats and contact area), the board's
// bounding volume, the rail of sliding cannons and the character beside the cannon.
void RegisterCannonTemplates(TemplateRegistry& templates);
