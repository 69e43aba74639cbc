#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "chain/Attacks.h"

class TemplateRegistry;

// Level records are JSON files named "Level_" + the level number (decimal, no padding) +
// ".json". The keys are the field names of Attacks ("itemConfig" an object with the
// ItemConfig names, "attacks" an array of wave objects with the Attack names); enumerations
// are written by their value names ("Up", "Hidden"); points as [x, y] or [x, y, z]; a template
// as its name; a placement as a name or a point. An absent field keeps its default; an unknown
// key is only warned about, so older tools can still read newer files.

// The outcome of loading a record: the record, or one message naming the file, the field and
// the problem.
struct LevelLoadResult {
  std::optional<Attacks> attacks;
  std::string error;

  bool Ok() const { return attacks.has_value(); }
};

// Where LoadLevelRecord looks: the content folder's "levels" unless tests or tools set another
// one; an empty path restores the default.
std::filesystem::path LevelsFolder();
void SetLevelsFolder(std::filesystem::path folder);

// The file holding the record of `level` in LevelsFolder().
std::filesystem::path LevelRecordPath(int level);

LevelLoadResult LoadLevelRecord(int level);
LevelLoadResult LoadLevelFile(const std::filesystem::path& file);
// Reads a record from JSON text; `source` names it in messages.
LevelLoadResult ParseLevelRecord(std::string_view text, std::string_view source);

// Checks the record's template fields against the templates of the game: each must name a
// template of its own kind (a path set for "paths", a marker for a placement, ...), and two paths
// need a two-path set. Returns "" or the problem as `field "name": ...`, for the caller to prefix
// with the file. Copies nothing.
std::string CheckRecordTemplates(const Attacks& record, const TemplateRegistry& templates);
