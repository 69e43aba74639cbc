#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The reason a content file is not valid JSON, for one-line messages: the library's text
// without its "[json.exception.parse_error.101] " tag; the rest says where.
inline std::string JsonParseProblem(const nlohmann::json::parse_error& error) {
  const std::string what = error.what();
  const auto tagEnd = what.find("] ");
  return "not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2));
}
