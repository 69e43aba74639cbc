/*
 * Builds a play world for tests, starts a level in it and lays out chains by hand. The constructor
 * registers templates, fixture paths and scenes before a launch can use them. A launch hands its
 * failure text to `error`; LaunchAndSetUp also steps the world until the path controllers exist.
 */
#include "support/PlayHarness.h"

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/SphereKinds.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"

std::filesystem::path FixtureLevel(const std::string& name) {
  return std::filesystem::path(ORB_TEST_DATA_DIR) / "levels" / name;
}

PlayHarness::PlayHarness(std::uint64_t seed) : world(seed) {
  RegisterGameTemplates(world.templates());
  RegisterPathSetFolder(world.templates(), std::filesystem::path(ORB_TEST_DATA_DIR) / "paths");
  RegisterScenes(world.scenes());
}

bool PlayHarness::Launch(const std::filesystem::path& levelFile) {
  // A relative name is looked up in the fixture folder, not in the working directory.
  const std::filesystem::path file = levelFile.is_absolute() ? levelFile : FixtureLevel(levelFile);
  return LaunchPlayScene(world, {std::nullopt, file}, &error);
}

bool PlayHarness::LaunchLevel(int level) {
  return LaunchPlayScene(world, {level, {}}, &error);
}

bool PlayHarness::LaunchAndSetUp(const std::filesystem::path& levelFile) {
  if (!Launch(levelFile)) {
    return false;
  }
  Step(2);
  return Path(0) != nullptr;
}

void PlayHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    world.Step();
  }
}

SphereController* PlayHarness::Path(int index) const {
  for (SphereController* path : SphereController::All()) {
    if (path->index == index) {
      return path;
    }
  }
  return nullptr;
}

Sphere* PlayHarness::PlaceChain(SphereController& path, int at, int count, float speed) {
  // The head is spawned whatever `count` is, so 0 and 1 both give a lone ball.
  Sphere* head = path.Spawn(true, SphereType::Sphere1);
  for (int i = 1; i < count; ++i) {
    path.Spawn(false, SphereType::Sphere1);
  }
  Step(1);  // their start steps
  head->pathIndex = at;
  head->gameObject()->SetPosition(path.waypoints()[at]);
  head->SetSpeedAtOnce(speed);
  head->tweeningTo.reset();
  // From the head back, so a ball updates after the one ahead of it has its place.
  for (Sphere* ball = head->follower(); ball; ball = ball->follower()) {
    ball->MyUpdate();
  }
  return head;
}
