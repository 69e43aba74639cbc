#pragma once

#include <nlohmann/json.hpp>

#include "engine/World.h"

// The hazards of a boss level in the state snapshot: the throwers, towers and flowers go into
// its `bosses`, their shots into its `projectiles` (docs/snapshot.md).
void AppendHazards(const World& world, nlohmann::json& bosses, nlohmann::json& projectiles);
