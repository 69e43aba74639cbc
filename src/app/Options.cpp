/*
 * Turns command-line arguments into an Options value and builds the help text, both from one
 * static table of flags. ParseOptions finds the row for an argument, takes the following argument
 * as its value if the row names one, and lets the row's function check and store it. The first
 * refusal ends the parse with its message in the result. Rules that span several flags wait until
 * the last argument is read, so the order of the flags does not matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace {

// Succeeds only if the whole text is one number that fits T: from_chars stops at the first
// character it cannot use, so "12x" yields 12 but fails the end test. Empty text, leading spaces,
// a plus sign and overflow fail too. `out` may be written even on failure, so callers parse into a
// local first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Reads a flag's value into the options; returns why the value is refused, or nothing.
using Apply = std::function<std::string(Options&, const std::string& value)>;

// One row per flag: the parser and the help are both read from here, so they cannot drift.
struct Flag {
  const char* name;
  const char* valueName;  // nullptr for a flag that takes no value
  const char* help;
  Apply apply;
};

// The value is ignored: ParseOptions passes an empty one for a flag without a valueName.
Apply Set(bool Options::*field) {
  return [field](Options& o, const std::string&) {
    o.*field = true;
    return std::string();
  };
}

// Accepts any text, and a repeated flag overwrites the earlier value. The replay checks in
// ParseOptions use empty(), so an empty value counts there as not given.
Apply Text(std::string Options::*field) {
  return [field](Options& o, const std::string& v) {
    o.*field = v;
    return std::string();
  };
}

// The field stays unset unless the flag appears, which lets RunGame tell "off" from "leave the
// stored choice alone". The lambda keeps the bare `flag` pointer, so it must outlive the table, as
// a string literal does.
Apply OnOff(const char* flag, std::optional<bool> Options::*field) {
  return [flag, field](Options& o, const std::string& v) {
    if (v != "on" && v != "off") {
      return std::string(flag) + " takes on or off, not \"" + v + "\"";
    }
    o.*field = v == "on";
    return std::string();
  };
}

const std::vector<Flag>& Flags() {
  // Built on the first call and never changed after, so the pointers FindFlag returns stay valid.
  // The order of rows is the order of the help.
  static const std::vector<Flag> flags{
      {"--level", "N", "start straight in level N instead of at home",
       [](Options& o, const std::string& v) {
         int n = 0;
         if (!ParseNumber(v, n) || n < 1) {
           return "--level takes a level number from 1, not \"" + v + "\"";
         }
         o.level = n;
         return std::string();
       }},
      {"--level-file", "PATH", "play the level record in PATH instead of Level_N",
       Text(&Options::levelFile)},
      {"--data-dir", "DIR",
       "keep save data in DIR (default: the user's data folder; headless runs without it keep "
       "nothing)",
       Text(&Options::dataDir)},
      {"--content", "DIR",
       "read the settings, levels and path sets from DIR (default: ../share/orbchain beside the "
       "program)",
       Text(&Options::contentDir)},
      {"--seed", "N", "seed of the random source (default 1)",
       [](Options& o, const std::string& v) {
         // Unsigned, so "-1" is refused rather than wrapped to a huge seed.
         std::uint64_t n = 0;
         if (!ParseNumber(v, n)) {
           return "--seed takes a whole number, not \"" + v + "\"";
         }
         o.seed = n;
         // Recorded apart from the value, because --replay must refuse even a --seed equal to the
         // default.
         o.seedGiven = true;
         return std::string();
       }},
      {"--headless", nullptr, "run without a window or sound, at a fixed 1/60 s step",
       Set(&Options::headless)},
      {"--frames", "N", "stop after N frames",
       [](Options& o, const std::string& v) {
         std::int64_t n = 0;
         // Zero is allowed: a headless run then takes no step and goes straight to its outputs.
         if (!ParseNumber(v, n) || n < 0) {
           return "--frames takes a number of frames, not \"" + v + "\"";
         }
         o.frames = n;
         return std::string();
       }},
      {"--until-end", nullptr,
       "stop when the level played ends (or at the --frames limit, default 36000)",
       Set(&Options::untilEnd)},
      {"--script", "FILE",
       "timed input: lines \"FRAME ACTION ...\" (down X Y, move X Y, up, back, tap NAME, dump "
       "PATH), coordinates in world units, control names as in docs/controls.md",
       Text(&Options::script)},
      {"--record", "FILE",
       "write the session's replay to FILE: its seed, level, size, starting save data and every "
       "input (docs/replays.md)",
       Text(&Options::record)},
      {"--replay", "FILE",
       "play the replay in FILE again, to the frame it ended on; it brings its own level, seed and "
       "size, and keeps no save data unless --data-dir is given",
       Text(&Options::replay)},
      {"--autoplay", nullptr, "let the built-in player play", Set(&Options::autoplay)},
      {"--dump-state", "FILE", "write a JSON snapshot of the session when the run ends",
       Text(&Options::dumpState)},
      {"--dump-waypoints", "FILE", "write every path's control points and way points as JSON",
       Text(&Options::dumpWaypoints)},
      {"--screenshot", "FILE", "render the last frame offscreen and write it as PNG",
       Text(&Options::screenshot)},
      {"--stats", nullptr, "print frame times, start-up time and peak memory",
       Set(&Options::stats)},
      {"--size", "WxH", "window (and screenshot) size in pixels (default 540x960)",
       [](Options& o, const std::string& v) {
         const auto x = v.find('x');
         int w = 0, h = 0;
         // The npos test must come first, since x + 1 would wrap to 0 without an "x". "540x960"
         // splits into 540 and 960; "540x960x2" fails because "960x2" is not wholly a number.
         if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
             !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
           return "--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"";
         }
         o.width = w;
         o.height = h;
         o.sizeGiven = true;
         return std::string();
       }},
      {"--fullscreen", nullptr, "start in full screen (F11 or Alt+Enter toggles it)",
       Set(&Options::fullscreen)},
      {"--symbols", "on|off",
       "draw a symbol on each ball color (for color-blind players); the choice is stored with "
       "the save data",
       OnOff("--symbols", &Options::colorSymbols)},
      {"--shake", "on|off",
       "shake the screen a little on big explosions and chain reactions (default on); the "
       "choice is stored with the save data",
       OnOff("--shake", &Options::screenShake)},
      {"--version", nullptr, "print the version", Set(&Options::version)},
      {"--help", nullptr, "print this help", Set(&Options::help)},
  };
  return flags;
}

const Flag* FindFlag(const std::string& name) {
  // An alias without a row of its own, so the help does not list it. The recursion goes one level
  // deep.
  if (name == "-h") {
    return FindFlag("--help");
  }
  for (const Flag& flag : Flags()) {
    if (name == flag.name) {
      return &flag;
    }
  }
  return nullptr;
}

// Words of `text` in lines of at most `width` characters, each line after the first indented.
std::string Wrap(const std::string& text, std::size_t indent, std::size_t width) {
  std::istringstream words(text);
  std::string out, line, word;
  while (words >> word) {
    // The 1 is the joining space. With indent 23 and width 92, a line of 60 characters takes a
    // word of 8 (23 + 60 + 1 + 8 = 92), but a word of 9 starts a new line. A word too long for any
    // line still goes out whole, because an empty line is never broken.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The loop adds a line only when the next word overflows it, so the last one is still pending
  // here.
  return out + line;
}

}  // namespace

std::string HelpText() {
  constexpr std::size_t INDENT = 23;  // where each flag's description starts
  constexpr std::size_t WIDTH = 92;
  std::string text =
      "usage: orbchain [options]\n\nPlays orbchain, a marble-chain shooter. Without options it "
      "opens the window at the home scene.\n\noptions:\n";
  for (const Flag& flag : Flags()) {
    // "  --level N" has 11 characters and gets 12 spaces; "  --dump-waypoints FILE" has exactly
    // 23, leaving no gap, so its description moves to the next line.
    std::string left = std::string("  ") + flag.name;
    if (flag.valueName) {
      left += std::string(" ") + flag.valueName;
    }
    // A long flag takes its own line, with the description under it.
    left += left.size() < INDENT ? std::string(INDENT - left.size(), ' ')
                                 : "\n" + std::string(INDENT, ' ');
    text += left + Wrap(flag.help, INDENT, WIDTH) + "\n";
  }
  return text;
}

// On an error the options hold whatever was read before it, so callers must look at the error
// first.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    const Flag* flag = FindFlag(name);
    if (!flag) {
      result.error = "unknown option \"" + name + "\" (see --help)";
      return result;
    }
    std::string value;
    if (flag->valueName) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value";
        return result;
      }
      // Stepping i keeps the value from being looked up as a flag. It is taken as it stands, even
      // when it begins with dashes.
      value = args[++i];
    }
    result.error = flag->apply(result.options, value);
    if (!result.error.empty()) {
      return result;
    }
  }
  const Options& o = result.options;
  if (!o.replay.empty()) {
    // The first match in this order is the one named in the message. --frames is absent because it
    // may be combined with a replay: RunGame uses the replay's own length only when no limit was
    // given.
    const std::pair<bool, const char*> taken[] = {
        {o.level.has_value(), "--level"}, {!o.levelFile.empty(), "--level-file"},
        {o.seedGiven, "--seed"},          {o.sizeGiven, "--size"},
        {!o.script.empty(), "--script"},  {o.autoplay, "--autoplay"}};
    for (const auto& [given, flag] : taken) {
      if (given) {
        result.error =
            std::string("--replay brings its own level, seed, size and input; leave out ") + flag;
        return result;
      }
    }
    return result;  // it also knows where it ends
  }
  // --until-end alone is enough, because RunHeadless then stops at 36000 frames at the latest, ten
  // minutes at 1/60 s a step.
  if (o.headless && !o.frames && !o.untilEnd) {
    result.error = "--headless needs --frames N or --until-end, or it would never stop";
  }
  return result;
}
