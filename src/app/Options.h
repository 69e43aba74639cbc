#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the command line can ask of the game.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<int> level;
  std::string levelFile;
  std::string dataDir;
  std::string contentDir;  // --content: where the settings, levels and path sets are
  std::uint64_t seed = 1;
  bool seedGiven = false;
  std::string script;
  std::string record;  // --record: write the session's replay here
  std::string replay;  // --replay: play this replay
  bool autoplay = false;
  std::optional<std::int64_t> frames;
  bool untilEnd = false;
  std::string dumpState;
  std::string dumpWaypoints;
  std::string screenshot;
  bool stats = false;
  int width = 540;
  int height = 960;
  bool sizeGiven = false;  // --size was given: it wins over the remembered window
  bool fullscreen = false;
  std::optional<bool> colorSymbols;
  // --shake: the screen shake on big explosions, stored like the symbols.
  std::optional<bool> screenShake;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
