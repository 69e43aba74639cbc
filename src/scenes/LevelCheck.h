#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "chain/PathSetFile.h"
#include "engine/Math.h"

// The rules a shipped level keeps beyond what the loaders refuse: it names a board and a path
// set that exist, its path set has as many paths as the level plays, and every track fits the
// play screen (below the score bar, above the footer, inside the sides), keeps its lanes and
// the other track apart, and keeps clear of the cannon while passing near enough to aim at.
// Every problem is one line: "FILE: field "NAME": PROBLEM", as the loaders write theirs.

// The track rules, in world units.
struct TrackRules {
  static constexpr float MIN_LENGTH = 45;
  static constexpr float MAX_LENGTH = 90;
  // The groove and its rims reach 0.43 either side of a track, so a track this far in from
  // the side, the score bar's lower edge (y 7.9) and the footer's upper edge (y −7.96) shows
  // whole.
  static constexpr float HALF_WIDTH = 4.9f;
  static constexpr float TOP = 7.4f;
  static constexpr float BOTTOM = -7.5f;
  // The hole needs room for its glow.
  static constexpr float HOLE_HALF_WIDTH = 4.0f;
  // Two grooves with their rims side by side, measured between points of one track more than
  // LANE_SPAN apart along it (nearer points are the same lane).
  static constexpr float LANE_CLEARANCE = 0.9f;
  static constexpr float LANE_SPAN = 3;
  // A ball must pass the cannon body, and at least one lane must be a short shot away.
  static constexpr float CANNON_CLEARANCE = 2;
  static constexpr float CANNON_REACH = 4.5f;
};

// The cannon a path set is checked against.
struct CannonPlace {
  Vec3 position;
  bool onRail = false;  // slides along y = position.y across the whole board
  std::string level;    // the level file that places it, for messages
};

// Problems of a path set's tracks; `file` names the path set in messages.
std::vector<std::string> CheckTracks(const PathSetRecord& pathSet, const std::string& file,
                                     const CannonPlace& cannon);

// Problems of one level record and of the board and path set it names; path sets are the
// "<name>.json" files of `pathSets`.
std::vector<std::string> CheckLevelFile(const std::filesystem::path& file,
                                        const std::filesystem::path& pathSets);

// Problems of a content folder: its "levels" records are named Level_1.json, Level_2.json, …
// without a gap and each passes CheckLevelFile, and every path set of "paths" loads.
std::vector<std::string> CheckContent(const std::filesystem::path& content);
