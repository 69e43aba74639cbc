#pragma once

#include "engine/World.h"

// Template names of the cannon and what stands around it.
inline constexpr const char* CANNON_ROOT = "CannonRoot";
inline constexpr const char* CANNON_BOUND = "Bound";
inline constexpr const char* CANNON_RAIL = "CannonRail";
inline constexpr const char* CANNON_CREW = "Ctr_Green";

// Where a level without a cannon position has it: low in the middle of the board.
inline constexpr Vec3 DEFAULT_CANNON_POSITION{0, -6.5f, 0};

// Registers the cannon (its root with background, body, seats and contact area), the board's
// bounding volume, the rail of sliding cannons and the character beside the cannon.
void RegisterCannonTemplates(TemplateRegistry& templates);
