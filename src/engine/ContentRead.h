#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading the files a player or an author can get wrong (level records, path sets, settings,
// saves, input scripts). Every loader goes through these, so each one refuses the same hostile
// inputs the same way: anything but a regular file, a file over its size limit, JSON nested
// deeper than any of our formats, and bad values too long or too odd to quote whole.

// Why a file could not be read.
enum class ReadFailure {
  None,
  Missing,     // no such file
  NotAFile,    // a folder, a device, a pipe, ...
  TooLarge,    // over the caller's limit; nothing beyond the limit was read
  Unreadable,  // the system refused to open or read it
};

struct FileText {
  std::string text;
  ReadFailure failure = ReadFailure::None;
  std::string problem;  // what went wrong, for "<file>: <problem>"

  bool Ok() const { return failure == ReadFailure::None; }
};

// Reads a whole regular file of at most `maxBytes` bytes. Never blocks on a pipe or device and
// never reads more than the limit.
FileText ReadFileText(const std::filesystem::path& file, std::size_t maxBytes);

// No file we read nests objects and lists deeper than this.
constexpr int MAX_JSON_DEPTH = 32;

struct JsonDocument {
  nlohmann::json value;
  std::string problem;  // empty when the text parsed

  bool Ok() const { return problem.empty(); }
};

// Parses JSON text, refusing nesting deeper than MAX_JSON_DEPTH before it is built (copying,
// comparing or printing a value recurses once per level).
JsonDocument ParseJsonText(std::string_view text);

// A short quote of a value for a one-line message: escaped, ASCII only, cut to a few dozen
// characters.
std::string Excerpt(const nlohmann::json& value);
std::string TextExcerpt(std::string_view text);
