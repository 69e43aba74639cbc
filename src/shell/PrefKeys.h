#pragma once

// Stored keys shared by more than one accessor. Every other key is private to its accessor.
struct PrefKeys {
  static constexpr const char* CURRENCY = "coins";
  static constexpr const char* CURRENT_LEVEL = "current_level";
};
