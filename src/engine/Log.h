#pragma once

#include <functional>
#include <string>
#include <string_view>

// The engine log. Messages go to standard error by default; tests and tools may capture them.
namespace Log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) {
  Write(Level::Info, message);
}
inline void Warn(std::string_view message) {
  Write(Level::Warning, message);
}
inline void Error(std::string_view message) {
  Write(Level::Error, message);
}

// Replaces the sink; an empty function restores the default. Returns the previous sink.
using Sink = std::function<void(Level, std::string_view)>;
Sink SetSink(Sink sink);
// Messages below this level are dropped (the default shows everything).
void SetMinimumLevel(Level level);

}  // namespace Log
