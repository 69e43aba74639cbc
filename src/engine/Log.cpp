/*
 * Drops messages below the minimum level, then passes the rest to the installed sink or, without
 * one, to standard error.
 */
#include "engine/Log.h"

#include <cstdio>

namespace Log {
namespace {

// Built on first use, so logging also works during static initialisation.
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

Level& MinimumLevel() {
  static Level level = Level::Info;
  return level;
}

const char* Prefix(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "";
}

}  // namespace

void Write(Level level, std::string_view message) {
  if (level < MinimumLevel()) {
    return;
  }
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // A string_view need not end in a zero, so its length limits the print.
  std::fprintf(stderr, "orbchain: %s: %.*s\n", Prefix(level), static_cast<int>(message.size()),
               message.data());
}

Sink SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetMinimumLevel(Level level) {
  MinimumLevel() = level;
}

}  // namespace Log
