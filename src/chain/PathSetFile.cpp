#include "chain/PathSetFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "chain/JsonErrors.h"

#include "chain/Paths.h"
#include "engine/Log.h"

namespace {

using Json = nlohmann::json;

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
    Fail(field, "expected a point [x, y] or [x, y, z], got " + value.dump());
  }
  float xyz[3] = {0, 0, 0};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
      Fail(field, "expected numbers, got " + value.dump());
    }
    xyz[i] = float(value[i].get<double>());
  }
  return {xyz[0], xyz[1], xyz[2]};
}

void WarnUnknown(const Json& object, std::string_view source, const std::string& prefix,
                 std::initializer_list<std::string_view> known) {
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
      Log::Warn(std::string(source) + ": unknown field \"" + prefix + item.key() + "\" is ignored");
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
    if (points == path.end() || !points->is_array() || points->size() < 2) {
      Fail(field + ".controlPoints", "expected a list of at least 2 points");
    }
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
  std::error_code status;
  if (!std::filesystem::is_regular_file(file, status)) {
    return Failure(source, "no such path set file");
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.is_open() || in.bad()) {
    return Failure(source, "cannot be read");
  }
  return ParsePathSet(text, source, file.stem().string());
}

PathSetLoadResult ParsePathSet(std::string_view text, std::string_view source, std::string name) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return Failure(source, JsonParseProblem(error));
  }
  try {
    PathSetRecord record = ReadPathSet(document, source);
    record.name = std::move(name);
    return {std::move(record), ""};
  } catch (const FieldError& error) {
    return Failure(source, "field \"" + error.field + "\": " + error.problem);
  }
}
