#include <gtest/gtest.h>

#include <vector>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "scenes/RunState.h"
#include "support/PlayHarness.h"

namespace {

// The colours hidden in the fixture's wave, in spawning order, with the level started in a new
// world of the same seed, as the soak's workers start each level they play.
std::vector<SphereType> HiddenColors() {
  PlayHarness play(7);
  EXPECT_TRUE(play.LaunchAndSetUp(FixtureLevel("run_hidden.json"))) << play.error;
  SphereController* path = play.Path(0);
  EXPECT_TRUE(play.StepUntil([&] { return path && path->completeSpawning; }, 60 * 60));
  std::vector<SphereType> colors;
  if (path) {
    for (const Sphere* ball : path->spheres) {
      if (ball->type == SphereType::Hidden) {
        colors.push_back(ball->hiddenType);
      }
    }
  }
  return colors;
}

TEST(RunState, LevelPlayedAfterAnotherInOneProcessDrawsAsWhenPlayedFirst) {
  const std::vector<SphereType> first = HiddenColors();
  ASSERT_EQ(first.size(), 6u);
  // The first level leaves its colour draw and counters behind in the class-wide state.
  ResetRunState();
  EXPECT_EQ(HiddenColors(), first);
}

}  // namespace
