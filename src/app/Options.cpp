#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string HelpText() {
  return R"(usage: orbchain [options]

Plays orbchain, a marble-chain shooter. Without options it opens the window at the home scene.

options:
  --level N            start straight in level N instead of at home
  --level-file PATH    play the level record in PATH instead of Level_N
  --data-dir DIR       keep save data in DIR (default: the user's data folder; headless runs
                       without it keep nothing)
  --seed N             seed of the random source (default 1)
  --headless           run without a window or sound, at a fixed 1/60 s step
  --frames N           stop after N frames
  --until-end          stop when the level played ends (or at the --frames limit, default
                       36000)
  --script FILE        timed input: lines "FRAME ACTION ..." (down X Y, move X Y, up, back,
                       tap NAME, dump PATH), coordinates in world units, control names as
                       in docs/controls.md
  --autoplay           let the built-in player play
  --dump-state FILE    write a JSON snapshot of the session when the run ends
  --dump-waypoints FILE
                       write every path's control points and way points as JSON
  --screenshot FILE    render the last frame offscreen and write it as PNG
  --stats              print frame times, start-up time and peak memory
  --size WxH           window (and screenshot) size in pixels (default 540x960)
  --fullscreen         start in full screen (F11 or Alt+Enter toggles it)
  --symbols on|off     draw a symbol on each ball color (for color-blind players); the
                       choice is stored with the save data
  --shake on|off       shake the screen a little on big explosions and chain reactions
                       (default on); the choice is stored with the save data
  --version            print the version
  --help               print this help
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::size_t i = 0;
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  auto value = [&](const std::string& flag, std::string& out) {
    if (i + 1 >= args.size()) {
      result.error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  auto onOff = [&](const std::string& flag, std::optional<bool>& out) {
    std::string v;
    if (!value(flag, v)) {
      return false;
    }
    if (v == "on") {
      out = true;
    } else if (v == "off") {
      out = false;
    } else {
      result.error = flag + " takes on or off, not \"" + v + "\"";
      return false;
    }
    return true;
  };

  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--until-end") {
      o.untilEnd = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--level") {
      int n = 0;
      if (!value(a, v))
        return result;
      if (!ParseNumber(v, n) || n < 1)
        return fail("--level takes a level number from 1, not \"" + v + "\"");
      o.level = n;
    } else if (a == "--frames") {
      std::int64_t n = 0;
      if (!value(a, v))
        return result;
      if (!ParseNumber(v, n) || n < 0)
        return fail("--frames takes a number of frames, not \"" + v + "\"");
      o.frames = n;
    } else if (a == "--seed") {
      std::uint64_t n = 0;
      if (!value(a, v))
        return result;
      if (!ParseNumber(v, n))
        return fail("--seed takes a whole number, not \"" + v + "\"");
      o.seed = n;
      o.seedGiven = true;
    } else if (a == "--size") {
      if (!value(a, v))
        return result;
      const auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        return fail("--size takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + v + "\"");
      }
      o.width = w;
      o.height = h;
    } else if (a == "--level-file") {
      if (!value(a, o.levelFile))
        return result;
    } else if (a == "--data-dir") {
      if (!value(a, o.dataDir))
        return result;
    } else if (a == "--script") {
      if (!value(a, o.script))
        return result;
    } else if (a == "--dump-state") {
      if (!value(a, o.dumpState))
        return result;
    } else if (a == "--dump-waypoints") {
      if (!value(a, o.dumpWaypoints))
        return result;
    } else if (a == "--screenshot") {
      if (!value(a, o.screenshot))
        return result;
    } else if (a == "--symbols") {
      if (!onOff(a, o.colorSymbols))
        return result;
    } else if (a == "--shake") {
      if (!onOff(a, o.screenShake))
        return result;
    } else {
      return fail("unknown option \"" + a + "\" (see --help)");
    }
  }
  if (o.headless && !o.frames && !o.untilEnd) {
    return fail("--headless needs --frames N or --until-end, or it would never stop");
  }
  return result;
}
