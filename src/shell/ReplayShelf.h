#pragma once

#include <functional>
#include <optional>
#include <string>

// Where the replay of the session being played can be kept: the program sets `save` while it
// records a windowed session with a data folder, and the level-complete dialog offers it. It
// returns the file it wrote, or nothing when it could not (the reason is logged).
class ReplayShelf {
 public:
  static inline std::function<std::optional<std::string>()> save;
};
