#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The folder the game reads its data files from: settings.json, the level records in levels/
// and the path sets in paths/. The program chooses it once at start-up; until then (in tests
// and the developer tools) it is the source tree's content folder.
const std::filesystem::path& ContentFolder();
void SetContentFolder(std::filesystem::path folder);

// What a content folder lacks to be one: each missing part as a path, empty when it is whole.
std::vector<std::string> MissingContent(const std::filesystem::path& folder);

// Where the game looks for its content when not told: next to an installed program in
// ../share/orbchain, then (in a developer's build) the source tree's folder.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executable);
