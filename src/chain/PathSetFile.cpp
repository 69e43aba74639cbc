/*
 * Turns the JSON of a path set into a PathSetRecord, or into one message that says what is wrong.
 * LoadPathSetFile reads the text under a size limit and hands it to ParsePathSet, which parses it
 * and lets ReadPathSet check and copy the fields. The first bad field ends the reading: Fail
 * throws, and ParsePathSet turns the exception into a failed result. Unknown fields only reach the
 * log.
 */
#include "chain/PathSetFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "chain/ContentLimits.h"
#include "chain/Paths.h"
#include "engine/ContentRead.h"
#include "engine/Log.h"

namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in ParsePathSet, so it never leaves this file.
struct FieldError {
  std::string field;
  std::string problem;
};

[[noreturn]] void Fail(std::string field, std::string problem) {
  throw FieldError{std::move(field), std::move(problem)};
}

PathSetLoadResult Failure(std::string_view source, const std::string& message) {
  return {std::nullopt, std::string(source) + ": " + message};
}

Vec3 ReadPoint(const Json& value, const std::string& field) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) {
    Fail(field, "expected a point [x, y] or [x, y, z], got " + Excerpt(value));
  }
  // A coordinate that is not given stays 0: [3, 4] reads as (3, 4, 0).
  float xyz[3] = {0, 0, 0};
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The finite test has to come before the range test: a NaN compares false with everything and
    // would pass as near enough.
    if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
      Fail(field, "expected numbers, got " + Excerpt(value));
    }
    // Checked in double: beyond float's range the conversion itself is undefined.
    const double coordinate = value[i].get<double>();
    if (std::fabs(coordinate) > MAX_COORDINATE) {
      Fail(field, Excerpt(value[i]) + " is too far away (at most " +
                      std::to_string(int(MAX_COORDINATE)) + " from the origin)");
    }
    xyz[i] = float(coordinate);
  }
  return {xyz[0], xyz[1], xyz[2]};
}

// `prefix` places a nested key for the reader of the log: "paths[0]." and "speed" are reported as
// paths[0].speed.
void WarnUnknown(const Json& object, std::string_view source, const std::string& prefix,
                 std::initializer_list<std::string_view> known) {
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
      Log::Warn(std::string(source) + ": unknown field " + TextExcerpt(prefix + item.key()) +
                " is ignored");
    }
  }
}

PathSetRecord ReadPathSet(const Json& document, std::string_view source) {
  if (!document.is_object()) {
    Fail("(top level)", "expected an object");
  }
  WarnUnknown(document, source, "", {"position", "paths"});
  PathSetRecord record;
  if (const auto position = document.find("position"); position != document.end()) {
    record.position = ReadPoint(*position, "position");
  }
  const auto paths = document.find("paths");
  if (paths == document.end()) {
    Fail("paths", "missing: a path set needs at least one path");
  }
  // The array test comes first because size() of a JSON object counts its members, so an object
  // with one key would pass the count.
  if (!paths->is_array() || paths->empty() || paths->size() > Paths::MAX_PATHS) {
    Fail("paths", "expected a list of 1 or 2 paths");
  }
  for (std::size_t i = 0; i < paths->size(); ++i) {
    const std::string field = "paths[" + std::to_string(i) + "]";
    const Json& path = (*paths)[i];
    if (!path.is_object()) {
      Fail(field, "expected an object with \"controlPoints\"");
    }
    WarnUnknown(path, source, field + ".", {"controlPoints"});
    const auto points = path.find("controlPoints");
    // Two points are the least that give the spline a section to run along.
    if (points == path.end() || !points->is_array() || points->size() < 2) {
      Fail(field + ".controlPoints", "expected a list of at least 2 points");
    }
    // Tested before any point is read, so an oversized list costs no copying.
    if (points->size() > MAX_CONTROL_POINTS) {
      Fail(field + ".controlPoints",
           "more than " + std::to_string(MAX_CONTROL_POINTS) + " control points");
    }
    // The reference holds for this turn of the loop only: the next emplace_back may move the
    // stored paths.
    std::vector<Vec3>& out = record.paths.emplace_back();
    for (std::size_t k = 0; k < points->size(); ++k) {
      out.push_back(ReadPoint((*points)[k], field + ".controlPoints[" + std::to_string(k) + "]"));
    }
  }
  return record;
}

}  // namespace

PathSetLoadResult LoadPathSetFile(const std::filesystem::path& file) {
  const std::string source = file.string();
  const FileText read = ReadFileText(file, MAX_PATH_SET_BYTES);
  if (read.failure == ReadFailure::Missing) {
    return Failure(source, "no such path set file");
  }
  if (!read.Ok()) {
    return Failure(source, read.problem);
  }
  return ParsePathSet(read.text, source, file.stem().string());
}

PathSetLoadResult ParsePathSet(std::string_view text, std::string_view source, std::string name) {
  const JsonDocument document = ParseJsonText(text);
  if (!document.Ok()) {
    return Failure(source, document.problem);
  }
  try {
    PathSetRecord record = ReadPathSet(document.value, source);
    // The JSON holds no name, so the caller's is added once the fields have been read.
    record.name = std::move(name);
    return {std::move(record), ""};
  } catch (const FieldError& error) {
    // Gives, for example: <source>: field "paths[0].controlPoints[1]": expected numbers, got ...
    return Failure(source, "field \"" + error.field + "\": " + error.problem);
  }
}
