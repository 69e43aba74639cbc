#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

// A path set as authored in content/paths/<name>.json: where the set stands and the control
// points of each of its paths (one or two), from the entry to the end hole:
//   {"position": [0, 0], "paths": [{"controlPoints": [[x, y], [x, y, z], ...]}, ...]}
// "position" is optional (the origin); control points are local to it. Unknown keys are only
// warned about.
struct PathSetRecord {
  std::string name;  // the file's stem: the template name level records use
  Vec3 position;
  std::vector<std::vector<Vec3>> paths;
};

struct PathSetLoadResult {
  std::optional<PathSetRecord> pathSet;
  std::string error;  // names the file, the field and the problem

  bool Ok() const { return pathSet.has_value(); }
};

PathSetLoadResult LoadPathSetFile(const std::filesystem::path& file);
// Reads a path set from JSON text; `source` names it in messages.
PathSetLoadResult ParsePathSet(std::string_view text, std::string_view source, std::string name);
