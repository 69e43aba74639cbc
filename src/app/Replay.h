#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Script.h"
#include "engine/Event.h"

class World;

// A session kept to be played again: what it started from and every input it took, in the
// script format, its points in the screen pixels the player pressed so that a replay presses
// the very same ones (world units could not hold every pixel exactly):
//
//   # orbchain replay 1
//   # version 0.1.0
//   # seed 7
//   # size 540x960
//   # units pixels         the inputs' points are pixels of that size ("world": world units)
//   # level 3              or "# level-file PATH"; neither: the session began at home
//   # prefs {...}          the save data it began with, as the preference file's text
//   12 move 270.5 480      the inputs, frame by frame (docs/replays.md)
//   # frames 1234          the frame the session ended on
struct ReplayStart {
  std::uint64_t seed = 1;
  int width = 540;
  int height = 960;
  std::optional<int> level;
  std::string levelFile;
  std::string prefs;
};

struct Replay {
  ReplayStart start;
  Script script;
  std::int64_t frames = 0;
  int levelLine = 0;  // the line naming the level, for a message when it has no record
};

// Parses a replay; on a bad or missing line returns false with a message naming the line.
bool ParseReplay(const std::string& text, Replay& out, std::string& error);
bool LoadReplay(const std::filesystem::path& file, Replay& out, std::string& error);

// Writes a session down as it is played: call Capture right before every World::Step.
class ReplayRecorder {
 public:
  ReplayRecorder(World& world, ReplayStart start);

  // The input the world will apply in its next frame.
  void Capture(const World& world);
  // The replay of the session so far, ended at `frames`.
  std::string Text(std::int64_t frames) const;
  bool Write(const std::filesystem::path& file, std::int64_t frames, std::string& error) const;

 private:
  ReplayStart start_;
  std::string lines_;
  bool sized_ = false;
  Subscription pauses_;  // the window losing or regaining the player, between frames
};
