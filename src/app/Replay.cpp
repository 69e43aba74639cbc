/*
 * Turns a played session into replay text and reads such text back. While the game runs, the
 * recorder gathers input lines, each stamped with the frame that will apply it; pauses come in
 * through a subscription and the rest through Capture, into one shared text. Reading takes two
 * passes over the whole text: ParseReplay picks out the "# " lines itself, then Script::Parse,
 * which skips lines starting with #, reads the inputs.
 */
#include "app/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/ContentRead.h"
#include "engine/SafeFile.h"
#include "engine/World.h"

namespace {

constexpr const char* MAGIC = "# orbchain replay 1";
// Hours of play with the mouse moving every frame stay well under this.
constexpr std::size_t MAX_REPLAY_BYTES = 64 << 20;

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));  // enough to read the same float back
  return text;
}

// Succeeds only when the whole text is one number: "", " 7" and "12x" all fail. For "12x",
// from_chars has already stored 12 when it stops at the x, so `out` counts only after true.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The callback keeps `this` and a reference to the world, so the recorder has to stay where it was
// built, and the world alive, while the subscription lasts.
ReplayRecorder::ReplayRecorder(World& world, ReplayStart start) : start_(std::move(start)) {
  pauses_ = world.onApplicationPaused.Subscribe([this, &world](bool paused) {
    // A pause falls between two frames and is stamped with the coming one: after 41 frames it
    // reads "42 app-pause".
    lines_ += std::to_string(world.FrameCount() + 1) + (paused ? " app-pause\n" : " app-resume\n");
  });
}

// Looks at the queued events without taking them, so a second call before the same step would
// write them twice.
void ReplayRecorder::Capture(const World& world) {
  using Kind = Input::EventKind;
  // The size the window really opened at, which the fitting may have changed.
  if (!sized_) {
    start_.width = world.screenWidth;
    start_.height = world.screenHeight;
    sized_ = true;
  }
  const std::string frame = std::to_string(world.FrameCount() + 1);
  for (const Input::Event& e : world.input.Queued()) {
    std::string line = frame;
    const auto at = [&] { return " " + Number(e.x) + " " + Number(e.y); };
    switch (e.kind) {
      case Kind::PointerDown:
        line += " down" + at();
        break;
      case Kind::PointerMove:
        line += " move" + at();
        break;
      case Kind::PointerUp:
        line += " up" + at();
        break;
      case Kind::SecondaryClick:
        line += " secondary";
        break;
      case Kind::Back:
        line += " back";
        break;
      case Kind::Key:
        line += std::string(" key ") + Input::KeyName(e.key);
        break;
      case Kind::KeyUp:
        line += std::string(" keyup ") + Input::KeyName(e.key);
        break;
      case Kind::Wheel:
        // The event carries the notches in y; Script::Parse reads this number into point.x, and
        // QueueInput takes it from there.
        line += " wheel " + Number(e.y);
        break;
    }
    lines_ += line + "\n";
  }
}

std::string ReplayRecorder::Text(std::int64_t frames) const {
  std::string text = std::string(MAGIC) + "\n# version " + ORB_VERSION + "\n# seed " +
                     std::to_string(start_.seed) + "\n# size " + std::to_string(start_.width) +
                     "x" + std::to_string(start_.height) + "\n# units pixels\n";
  if (start_.level) {
    text += "# level " + std::to_string(*start_.level) + "\n";
  } else if (!start_.levelFile.empty()) {
    text += "# level-file " + start_.levelFile + "\n";
  }
  // ParseReplay reads the value up to the end of its line, so this text has to be a single line.
  if (!start_.prefs.empty()) {
    text += "# prefs " + start_.prefs + "\n";
  }
  // The frame count comes last, so a text cut short before it is refused by ParseReplay as
  // unfinished.
  return text + lines_ + "# frames " + std::to_string(frames) + "\n";
}

bool ReplayRecorder::Write(const std::filesystem::path& file, std::int64_t frames,
                           std::string& error) const {
  // Written beside and renamed over, so a crash leaves no half replay under the name.
  const FileWrite written = WriteFileAtomically(file, Text(frames));
  if (!written.Ok()) {
    error = "cannot write the replay " + file.string() + ": " + written.problem;
    return false;
  }
  return true;
}

// Starts from an empty replay and stops at the first fault, so after false `out` may be partly
// filled.
bool ParseReplay(const std::string& text, Replay& out, std::string& error) {
  out = {};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool magic = false, version = false, seed = false, size = false, frames = false;
  bool pixels = false;
  auto bad = [&](const std::string& why) {
    error = "replay line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!magic) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) {
        continue;
      }
      if (line != MAGIC) {
        return bad("not an orbchain replay (it should start with \"" + std::string(MAGIC) + "\")");
      }
      magic = true;
      continue;
    }
    if (line.rfind("# ", 0) != 0) {
      continue;  // inputs, read below as a script
    }
    std::istringstream words(line.substr(2));
    std::string key, value;
    words >> key;
    // Takes the rest of the line, inner spaces included, so paths and prefs stay whole. With
    // nothing after the key the value is empty, which the number checks below refuse.
    std::getline(words >> std::ws, value);
    if (key == "version") {
      if (value != ORB_VERSION) {
        return bad("recorded by orbchain " + TextExcerpt(value) + ", this is orbchain " +
                   ORB_VERSION);
      }
      version = true;
    } else if (key == "seed") {
      if (!ReadNumber(value, out.start.seed)) {
        return bad("the seed " + TextExcerpt(value) + " is not a whole number");
      }
      seed = true;
    } else if (key == "size") {
      // For "540x960" the x is at 3, leaving "540" and "960" to read. They go into locals first,
      // so a refused size does not reach `out`.
      const auto x = value.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ReadNumber(value.substr(0, x), w) ||
          !ReadNumber(value.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
        return bad("the size " + TextExcerpt(value) + " is not WIDTHxHEIGHT from 64 to 8192");
      }
      out.start.width = w;
      out.start.height = h;
      size = true;
    } else if (key == "level") {
      int level = 0;
      if (!ReadNumber(value, level) || level < 1) {
        return bad("the level " + TextExcerpt(value) + " is not a level number");
      }
      out.start.level = level;
      out.levelLine = number;
    } else if (key == "level-file") {
      out.start.levelFile = value;
      out.levelLine = number;
    } else if (key == "units") {
      if (value != "pixels" && value != "world") {
        return bad("the units " + TextExcerpt(value) + " are neither pixels nor world");
      }
      // Without a units line this stays false and the points count as world units.
      pixels = value == "pixels";
    } else if (key == "prefs") {
      out.start.prefs = value;
    } else if (key == "frames") {
      if (!ReadNumber(value, out.frames) || out.frames < 0) {
        return bad("the end frame " + TextExcerpt(value) + " is not a frame number");
      }
      frames = true;
    }
  }
  const char* missing = !magic     ? "\"# orbchain replay 1\""
                        : !version ? "\"# version\""
                        : !seed    ? "\"# seed\""
                        : !size    ? "\"# size\""
                        : !frames  ? "\"# frames\" (the recording did not finish)"
                                   : nullptr;
  if (missing) {
    error = std::string("replay: no ") + missing + " line";
    return false;
  }
  // The whole text goes in, header too, so line numbers in the script's messages match the
  // replay's own.
  if (!Script::Parse(text, out.script, error, "replay")) {
    return false;
  }
  for (ScriptAction& action : out.script.actions) {
    action.inPixels = pixels;
    if (action.kind == ScriptAction::Kind::Dump) {
      error = "replay: a replay writes no files, but one asks to dump " + TextExcerpt(action.path);
      return false;
    }
    // An input on the last frame itself is accepted: with "# frames 1234", 1234 passes and 1235
    // does not.
    if (action.frame > out.frames) {
      error = "replay: an input at frame " + std::to_string(action.frame) +
              " comes after the end, frame " + std::to_string(out.frames);
      return false;
    }
  }
  return true;
}

bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error) {
  const FileText read = ReadFileText(file, MAX_REPLAY_BYTES);
  if (!read.Ok()) {
    error = file.string() + ": cannot read the replay: " + read.problem;
    return false;
  }
  if (!ParseReplay(read.text, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}
