#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

class World;

// Timed input for tests, tools and bug reports: one action per line, "FRAME ACTION ...".
// Actions: down X Y, move X Y, up, back, tap NAME, dump PATH. Coordinates are world units;
// `tap` presses and releases at the centre of the on-screen control of that name
// (docs/controls.md). Everything goes through the same input path as a real pointer. Blank
// lines and lines starting with # are ignored.
struct ScriptAction {
  enum class Kind { Down, Move, Up, Back, Tap, Dump };
  std::int64_t frame = 0;
  Kind kind = Kind::Up;
  Vec3 point;
  std::string path;  // dump: the file; tap: the control's name
};

struct Script {
  std::vector<ScriptAction> actions;  // in frame order (stable for equal frames)
  std::size_t next = 0;

  // Parses a script; on a bad line returns false with a message naming the line.
  static bool Parse(const std::string& text, Script& out, std::string& error);
  static bool Load(const std::string& file, Script& out, std::string& error);

  // Actions due before the given frame is stepped, in order; consumed.
  std::vector<ScriptAction> TakeDue(std::int64_t frame);
  bool Finished() const { return next >= actions.size(); }
};

// Queues a pointer or key action into the world's input (the dump action is the caller's).
// False, with the reason in `error`, for a tap on a control that is not on screen.
bool QueueInput(World& world, const ScriptAction& action, std::string& error);
