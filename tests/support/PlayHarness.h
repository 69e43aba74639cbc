#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "chain/SphereKinds.h"
#include "engine/World.h"

class SphereController;
class Sphere;

// A headless play world for tests: the game's templates plus the fixture path sets of
// tests/data/paths, the game's scenes, and a level started from a record file.
class PlayHarness {
 public:
  explicit PlayHarness(std::uint64_t seed = 1);

  // Starts the play scene with a record: a file name in tests/data/levels, or any path.
  // False (with `error` set) when it cannot start.
  bool Launch(const std::filesystem::path& levelFile);
  // Starts a level of the game's own content.
  bool LaunchLevel(int level);
  // Launch, then step until the path controllers have set up (they start a frame after the
  // session controller).
  bool LaunchAndSetUp(const std::filesystem::path& levelFile);

  void Step(int frames = 1);
  // Steps until `done` holds or `maxFrames` have passed; true when it held.
  template <class Done>
  bool StepUntil(Done done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) {
        return true;
      }
      world.Step();
    }
    return done();
  }

  // The path controller with this index (null when there is none).
  SphereController* Path(int index = 0) const;
  // A chain of `count` Sphere1 balls placed by hand with its head on way point `at`, rolling at
  // `speed`, the others 0.52 apart behind it. Their start steps have run; returns the head.
  Sphere* PlaceChain(SphereController& path, int at, int count, float speed);

  World world;
  std::string error;
};

// Fixture record path in tests/data/levels.
std::filesystem::path FixtureLevel(const std::string& name);

// Test failures show kinds and statuses by name.
inline void PrintTo(SphereType type, std::ostream* os) {
  *os << ToString(type);
}
inline void PrintTo(SphereStatus status, std::ostream* os) {
  *os << ToString(status);
}
