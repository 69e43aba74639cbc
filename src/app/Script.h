#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

class World;

// Timed input for tests, tools, bug reports and replays: one action per line, "FRAME ACTION ...".
// Actions: down X Y, move X Y, up [X Y], secondary (the mouse's other button), back, key NAME
// (pageup, pagedown, home, end, space, left, right, up, down, enter, tab; the key stays held
// until keyup NAME), wheel NOTCHES, app-pause and app-resume (the window
// lost or regained the player), tap NAME, dump PATH. Coordinates are
// world units;
// `tap` presses and releases at the centre of the on-screen control of that name
// (docs/controls.md). Everything goes through the same input path as a real pointer. Blank
// lines and lines starting with # are ignored.
struct ScriptAction {
  enum class Kind {
    Down,
    Move,
    Up,
    Secondary,
    Back,
    Key,
    KeyUp,
    Wheel,
    AppPause,
    AppResume,
    Tap,
    Dump
  };
  std::int64_t frame = 0;
  Kind kind = Kind::Up;
  Vec3 point;             // down, move: where; wheel: the notches in x
  bool upAt = false;      // up: lifts at `point` rather than where the pointer is
  bool inPixels = false;  // `point` is in screen pixels (a replay's), not world units
  Input::Key key{};       // key, keyup
  std::string path;       // dump: the file; tap: the control's name
};

struct Script {
  std::vector<ScriptAction> actions;  // in frame order (stable for equal frames)
  std::size_t next = 0;

  // Parses a script; on a bad line returns false with a message naming the line ("<what> line
  // N: ...").
  static bool Parse(const std::string& text, Script& out, std::string& error,
                    const char* what = "script");
  static bool Load(const std::string& file, Script& out, std::string& error);

  // Actions due before the given frame is stepped, in order; consumed.
  std::vector<ScriptAction> TakeDue(std::int64_t frame);
  bool Finished() const { return next >= actions.size(); }
};

// Queues a pointer or key action into the world's input (the dump action is the caller's).
// False, with the reason in `error`, for a tap on a control that is not on screen.
bool QueueInput(World& world, const ScriptAction& action, std::string& error);
