#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/World.h"

// Headless inspection of a running world, as JSON (the format is in docs/snapshot.md).

// The state of the play session: time, the game-state stack, the colour registry and every
// ball of every path in path order.
nlohmann::json Snapshot(const World& world);
// The way points of every path with the control points they were built from.
nlohmann::json WaypointDump(const World& world);

// Write the above to a file (pretty-printed); false with the reason in *error (when given).
bool WriteSnapshot(const World& world, const std::filesystem::path& file, std::string* error);
bool WriteWaypointDump(const World& world, const std::filesystem::path& file, std::string* error);
