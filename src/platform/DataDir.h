#pragma once

#include <filesystem>

// The user's data folder for this game (created if missing), where save data lives; empty
// when the system has none.
std::filesystem::path DefaultDataDir();
