/*
 * Turns lines of timed actions into a list sorted by frame, hands out the ones that are due, and
 * feeds them to the world. Parse does the reading for scripts and for replays alike; Load adds the
 * file access. During play, the caller takes the due actions before stepping a frame and passes
 * them to QueueInput, which resolves points and control names only then, against the world as it
 * stands.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ContentRead.h"
#include "engine/World.h"
#include "shell/ControlNames.h"
#include "shell/UiRect.h"

namespace {

// A line is about 20 bytes: hours of scripted play fit many times over.
constexpr std::size_t MAX_SCRIPT_BYTES = 16 << 20;

}  // namespace

// Stops at the first bad line; `out` then holds the actions read before it, still unsorted, so it
// is usable only after true.
bool Script::Parse(const std::string& text, Script& out, std::string& error, const char* what) {
  out = {};
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string frameText;
    // Reading a word skips leading blanks, so an indented # line is ignored too.
    if (!(words >> frameText) || frameText[0] == '#') {
      continue;
    }
    auto bad = [&](const std::string& why) {
      error = std::string(what) + " line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    ScriptAction action;
    try {
      std::size_t used = 0;
      action.frame = std::stoll(frameText, &used);
      // stoll stops quietly at the first odd character: for "12a" `used` is 2 while the text has
      // 3, so it is refused. Text without a number, or one too large, throws instead and gets the
      // same message below.
      if (used != frameText.size() || action.frame < 0) {
        return bad(TextExcerpt(frameText) + " is not a frame number");
      }
    } catch (const std::exception&) {
      return bad(TextExcerpt(frameText) + " is not a frame number");
    }
    std::string verb;
    if (!(words >> verb)) {
      return bad("missing action");
    }
    if (verb == "down" || verb == "move") {
      action.kind = verb == "down" ? ScriptAction::Kind::Down : ScriptAction::Kind::Move;
      if (!(words >> action.point.x >> action.point.y)) {
        return bad(verb + " needs X and Y in world units");
      }
    } else if (verb == "up") {
      // Where the pointer lifts, when given; else where it last was.
      action.kind = ScriptAction::Kind::Up;
      // Skipping blanks first tells a bare "up", even with trailing spaces, from one with a point.
      // A lone X gets past this test and fails the read below.
      if (!(words >> std::ws).eof()) {
        if (!(words >> action.point.x >> action.point.y)) {
          return bad("up takes X and Y in world units, or nothing");
        }
        action.upAt = true;
      }
    } else if (verb == "secondary") {
      action.kind = ScriptAction::Kind::Secondary;
    } else if (verb == "app-pause" || verb == "app-resume") {
      action.kind =
          verb == "app-pause" ? ScriptAction::Kind::AppPause : ScriptAction::Kind::AppResume;
    } else if (verb == "back") {
      action.kind = ScriptAction::Kind::Back;
    } else if (verb == "key" || verb == "keyup") {
      action.kind = verb == "key" ? ScriptAction::Kind::Key : ScriptAction::Kind::KeyUp;
      std::string name;
      if (!(words >> name)) {
        return bad(verb +
                   " needs a key name (pageup, pagedown, home, end, space, left, right, up, "
                   "down, enter, tab)");
      }
      const std::optional<Input::Key> key = Input::KeyNamed(name);
      if (!key) {
        return bad("unknown key " + TextExcerpt(name));
      }
      action.key = *key;
    } else if (verb == "wheel") {
      action.kind = ScriptAction::Kind::Wheel;
      if (!(words >> action.point.x) || !std::isfinite(action.point.x)) {
        return bad("wheel needs a number of notches");
      }
    } else if (verb == "tap") {
      action.kind = ScriptAction::Kind::Tap;
      // Read as one word, so a control name or dump path with a space in it fails the check for
      // extra words below.
      if (!(words >> action.path)) {
        return bad("tap needs a control name (see docs/controls.md)");
      }
    } else if (verb == "dump") {
      action.kind = ScriptAction::Kind::Dump;
      if (!(words >> action.path)) {
        return bad("dump needs a file path");
      }
    } else {
      return bad(
          "unknown action " + TextExcerpt(verb) +
          " (down, move, up, secondary, back, key, keyup, wheel, app-pause, app-resume, tap, "
          "dump)");
    }
    std::string extra;
    if (words >> extra) {
      return bad("unexpected " + TextExcerpt(extra) + " after the action");
    }
    out.actions.push_back(action);
  }
  // TakeDue walks the list once and needs it in frame order, though the lines may come in any
  // order. Stability keeps a "down" ahead of an "up" written after it for the same frame.
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
  return true;
}

bool Script::Load(const std::string& file, Script& out, std::string& error) {
  const FileText read = ReadFileText(file, MAX_SCRIPT_BYTES);
  if (!read.Ok()) {
    error = file + ": cannot read the script: " + read.problem;
    return false;
  }
  if (!Parse(read.text, out, error)) {
    error = file + ": " + error;
    return false;
  }
  return true;
}

std::vector<ScriptAction> Script::TakeDue(std::int64_t frame) {
  std::vector<ScriptAction> due;
  // Using <= delivers actions from frames that were passed over late instead of dropping them.
  // With actions at 3, 5, 5 and 9, TakeDue(5) returns three and leaves `next` at 3; asking again
  // for 5 returns none.
  while (next < actions.size() && actions[next].frame <= frame) {
    due.push_back(actions[next++]);
  }
  return due;
}

bool QueueInput(World& world, const ScriptAction& action, std::string& error) {
  const Vec3 screen = action.inPixels ? action.point : world.WorldToScreen(action.point);
  switch (action.kind) {
    case ScriptAction::Kind::Down:
      world.input.PointerDown(screen.x, screen.y);
      break;
    case ScriptAction::Kind::Move:
      world.input.PointerMove(screen.x, screen.y);
      break;
    case ScriptAction::Kind::Up: {
      const Vec3 at = action.upAt ? screen : world.input.PointerScreen();
      world.input.PointerUp(at.x, at.y);
      break;
    }
    case ScriptAction::Kind::Secondary:
      world.input.SecondaryClick();
      break;
    case ScriptAction::Kind::Back:
      world.input.BackKey();
      break;
    case ScriptAction::Kind::Key:
      world.input.KeyPress(action.key);
      break;
    case ScriptAction::Kind::KeyUp:
      world.input.KeyRelease(action.key);
      break;
    case ScriptAction::Kind::Wheel:
      // Uses the raw point, not `screen`: notches are an amount, and converting them as a position
      // would change them.
      world.input.Wheel(action.point.x);
      break;
    case ScriptAction::Kind::AppPause:
    case ScriptAction::Kind::AppResume:
      // Between frames, as the window tells it.
      world.SetApplicationPaused(action.kind == ScriptAction::Kind::AppPause);
      break;
    case ScriptAction::Kind::Tap: {
      // Looked up when the action is queued, so the control has to be on screen by the tap's own
      // frame.
      const std::optional<Control> control = FindControl(world, action.path);
      if (!control) {
        error = "frame " + std::to_string(action.frame) + ": tap: no control " +
                TextExcerpt(action.path) + " on screen";
        return false;
      }
      const Vec3 at = world.InterfaceToScreen(control->center * UI_UNITS_PER_WORLD_UNIT);
      // Press and release are queued together at one point, so no move can come between them.
      world.input.PointerDown(at.x, at.y);
      world.input.PointerUp(at.x, at.y);
      break;
    }
    // Nothing is queued and the result is still true; the caller has to spot this kind and write
    // the file.
    case ScriptAction::Kind::Dump:
      break;
  }
  return true;
}
