#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/PathSetFile.h"
#include "engine/World.h"
#include "scenes/BoardView.h"

class MonoUtils;

// Registers every authored object of the game: the balls, the pusher, the path-trace markers,
// shadows and covers, the boards, the interface, the map's pieces, a silent service object, and
// one path set per file of content/paths (named after the file's stem). A path set file is
// read when a level first names it; a broken one is reported in the log then and left out.
void RegisterGameTemplates(TemplateRegistry& templates);
// The same, with the path sets of another folder (tests, tools).
void RegisterGameTemplates(TemplateRegistry& templates, const std::filesystem::path& pathSets);

// Registers every "*.json" path set of a folder, each read on its first look-up (which logs
// the error of a broken file and leaves it out); returns how many files it found.
int RegisterPathSetFolder(TemplateRegistry& templates, const std::filesystem::path& folder);
// Registers one path set file; false with the reason in *error (when given).
bool RegisterPathSetFile(TemplateRegistry& templates, const std::filesystem::path& file,
                         std::string* error);
// Registers a path set under its record's name.
void RegisterPathSet(TemplateRegistry& templates, PathSetRecord pathSet);

// The names of the boards a level record may name in "quad".
std::vector<std::string> BoardNames();
// How the board of that name paints; none for a name that is no board.
std::optional<BoardView::Style> BoardStyleOf(std::string_view name);

// Fills the play scene's template registry with the names registered above.
void FillMonoUtils(MonoUtils& utils);
