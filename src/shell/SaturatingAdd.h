#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, held at the ends of int's range: stored counters come from a file a player can edit,
// and a wrapped (or undefined) overflow must not turn a huge count negative.
inline int SaturatingAdd(int a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
