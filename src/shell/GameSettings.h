#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The game's fixed settings, read from content/settings.json: one section per subsystem.
struct GameSettings {
  // Section "prefs": the encryption salts of stored preferences. Changing either makes every
  // existing save unreadable, so they are chosen once and never changed.
  struct Prefs {
    std::int32_t salt = 0;                          // mixed into every key's password
    std::array<std::uint8_t, 13> derivationSalt{};  // salt of the key derivation
  };

  // Section "store": the game's store page, where the rating prompt sends the player. Optional:
  // without it the prompt still works but opens nothing.
  struct Store {
    std::string link;  // as written; checked before it is opened
  };

  // Section "ads": the house ads that stand in for an advertising network. A missing or broken
  // section is reported once and leaves advertising off; the game itself runs on.
  struct Ads {
    bool enabled = false;
    float loadSeconds = 0;  // from a load request to its report
    double fillRate = 0;    // share of loads that get an ad, 0 to 1
    bool failEveryLoad = false;
    std::string bannerUnit, interstitialUnit, rewardedUnit;
  };

  Prefs prefs;
  Store store;
  Ads ads;

  // The process-wide settings; loads the content folder's settings.json on first use and throws
  // std::runtime_error with a message naming the file and field when it is missing or broken.
  static const GameSettings& Get();
  // Replaces the process-wide settings with those of `file` (tools and tests). On failure
  // returns false with `error` set and keeps the current settings.
  static bool LoadFrom(const std::filesystem::path& file, std::string& error);
};
