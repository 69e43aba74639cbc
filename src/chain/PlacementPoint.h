#pragma once

#include <optional>

#include "chain/Attacks.h"
#include "engine/Math.h"

class World;

// The world position a level record names: a point written in place, an object of the scene
// by name, or else the authored position of a marker template of that name (read, not copied:
// a copy would run the template's behaviours). None when unset or unknown.
std::optional<Vec3> WorldPointOf(World& world, const Placement& placement);
