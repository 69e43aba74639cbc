#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// Name tables for the game's enumerations, whose values run 0, 1, 2, ... in declaration order.
// Snapshots and level files write enumeration values by these exact names.

// The name of `value`, or an empty view for a value outside the table.
template <class E, std::size_t N>
constexpr std::string_view EnumName(const std::array<std::string_view, N>& names, E value) {
  // A negative value turns into a huge index and falls outside the table.
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view{};
}

// The value named exactly `name` (case matters), or none.
template <class E, std::size_t N>
constexpr std::optional<E> EnumFromName(const std::array<std::string_view, N>& names,
                                        std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}
