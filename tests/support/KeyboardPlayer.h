#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Input.h"

class World;

// A player with nothing but a keyboard, for tests. From the home scene it walks the focus to
// Play and on the map to level 1, plays the level with the side arrows, Space and Tab, and
// walks the level-complete window to Map. It acts once a frame, before the world steps, by key
// presses and releases alone, and writes each one down as a script line ("FRAME key NAME",
// "FRAME keyup NAME"), so the program can be given the very same game.
class KeyboardPlayer {
 public:
  enum class Stage { Home, Map, Play, Complete, Done, Stuck };

  void Act(World& world);

  Stage stage() const { return stage_; }
  // The script of every key so far.
  const std::string& Script() const { return script_; }
  // Frame at which the level-complete window was up and settled, before it was walked.
  std::int64_t CompleteFrame() const { return completeFrame_; }
  int Shots() const { return shots_; }

 private:
  void Press(World& world, Input::Key key);
  void Release(World& world, Input::Key key);
  // A press and its release in the same frame.
  void Tap(World& world, Input::Key key);
  // One key toward the control named `name` (an arrow, or Enter once it is focused); true
  // once Enter went.
  bool WalkTo(World& world, const std::string& name);
  void Play(World& world);

  Stage stage_ = Stage::Home;
  std::string script_;
  std::int64_t waitUntil_ = 0;
  std::int64_t completeFrame_ = 0;
  int walkKeys_ = 0;
  // A turn under way: the arrow held and the frame it is let go.
  std::optional<Input::Key> turning_;
  std::int64_t releaseFrame_ = 0;
  bool turned_ = false;   // the aim was turned since the last decision to fire
  bool swapped_ = false;  // swapped since the last shot
  int shots_ = 0;
};
