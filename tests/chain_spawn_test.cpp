/*
 * Checks what the chain spawner puts on a path: how many balls, of which types, in what order and
 * at what time. Level tests launch a record, step until the path reports completeSpawning or a
 * ball count is reached, then inspect the path's spheres, which run from the header back to the
 * closing pusher. The colour registry, SphereController::currentTypes, and the active wave
 * settings, SphereController::attacks, are static, so they are shared by both paths and outlive a
 * single test body. Random behaviour is covered by running several seeds or thousands of draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chain/CoverLook.h"
#include "chain/LevelLoader.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "scenes/GameTemplates.h"
#include "support/PlayHarness.h"

namespace {

using Type = SphereType;

// Steps until the path has spawned every wave (at most a minute of game time).
SphereController& SpawnAll(PlayHarness& play, const std::string& level) {
  // ASSERT macros return without a value, so a helper that returns a reference has to use EXPECT.
  // The returned path belongs to the harness's world and must not be used after the harness is
  // gone.
  EXPECT_TRUE(play.LaunchAndSetUp(level)) << play.error;
  SphereController* path = play.Path(0);
  EXPECT_TRUE(play.StepUntil([&] { return path->completeSpawning; }, 60 * 60));
  return *path;
}

// A colour without an entry in the registry counts as zero, so callers need not tell a missing
// entry from an empty one.
int Registered(SphereType type) {
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    if (entry.type == type) {
      return entry.number;
    }
  }
  return 0;
}

TEST(RandomWave, FiveBallsMakeOneChainOfSixClosedByAPusher) {
  PlayHarness play;
  SphereController& path = SpawnAll(play, "chain_random5.json");
  ASSERT_EQ(path.spheres.size(), 6u);
  EXPECT_EQ(path.ballSpawned, 6);
  EXPECT_TRUE(path.spheres[0]->isHeader());
  // This counts balls whose colour is registered, not distinct colours: two red balls add two. The
  // sum of the registry further down must also be 5, which shows that the pusher is left out of it
  // while ballSpawned includes it.
  int counted = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(IsOrdinaryColor(path.spheres[i]->type)) << i;
    counted += Registered(path.spheres[i]->type) > 0 ? 1 : 0;
  }
  EXPECT_EQ(counted, 5);
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(path.spheres[i]->leader(), path.spheres[i - 1]) << i;
  }
  EXPECT_EQ(path.spheres.back()->type, Type::Pusher);
  EXPECT_EQ(path.listPushers, std::vector<Sphere*>{path.spheres.back()});
  int total = 0;
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    total += entry.number;
  }
  EXPECT_EQ(total, 5);
}

TEST(RandomWave, HiddenBallsOnlyBetweenTheFirstBallAndThePusher) {
  struct Case {
    const char* level;
    std::size_t hidden;
  };
  // With six balls, indices 1 to 4 are the places open to hidden balls. The first case expects all
  // four to be taken, the second just two of them.
  for (const Case c : {Case{"chain_hidden10.json", 4}, Case{"chain_hidden2.json", 2}}) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      PlayHarness play(seed);
      SphereController& path = SpawnAll(play, c.level);
      ASSERT_EQ(path.spheres.size(), 6u) << c.level;
      std::size_t hidden = 0;
      for (std::size_t i = 0; i < path.spheres.size(); ++i) {
        const Sphere& ball = *path.spheres[i];
        if (ball.type == Type::Hidden) {
          ++hidden;
          EXPECT_TRUE(i >= 1 && i <= 4) << c.level << " seed " << seed << " ball " << i;
          EXPECT_TRUE(IsOrdinaryColor(ball.hiddenType));
          // A hidden ball is registered under the colour it conceals, so that colour must have a
          // count above zero.
          EXPECT_GT(Registered(ball.hiddenType), 0);
        }
      }
      EXPECT_EQ(hidden, c.hidden) << c.level << " seed " << seed;
    }
  }
}

// The upper bound still fits a 32-bit int, so the refusal has to come from the limit of 1000. The
// record is parsed directly and no world is built.
TEST(RandomWave, ImpossiblyLongWavesAreRefusedWhenLoaded) {
  // The spawner would list two thousand million ball numbers (and overflow drawing the count).
  const LevelLoadResult result = ParseLevelRecord(
      R"({"paths": "ChainLine", "attacks": [{"ballFrom": 5, "ballTo": 2147483647}]})", "inline");
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("field \"attacks[0].ballTo\": must be at most 1000"),
            std::string::npos)
      << result.error;
}

TEST(ListedWave, TokensSpawnInOrderWithTheirLayersThenAPusher) {
  PlayHarness play;
  SphereController& path = SpawnAll(play, "chain_listed.json");
  ASSERT_EQ(path.spheres.size(), 7u);
  const std::vector<Sphere*>& b = path.spheres;
  EXPECT_EQ(b[0]->type, Type::Sphere1);
  EXPECT_EQ(b[1]->type, Type::Sphere1);
  EXPECT_EQ(b[2]->type, Type::Hidden);
  EXPECT_EQ(b[3]->type, Type::Sphere5);
  EXPECT_TRUE(IsOrdinaryColor(b[4]->type));
  EXPECT_EQ(b[4]->iceLayer, 2);
  // A token with a layer suffix never names a fixed colour.
  EXPECT_TRUE(IsOrdinaryColor(b[5]->type));
  EXPECT_EQ(b[5]->protectLayer, 1);
  EXPECT_EQ(b[6]->type, Type::Pusher);

  // Covers are separate objects showing the look for the layer count, riding on the ball.
  play.Step(1);
  // The covers are checked after one more frame, and the ball's position is read in that same
  // frame, so the offsets can be compared exactly.
  ASSERT_TRUE(b[4]->iceCover);
  EXPECT_EQ(b[4]->iceCover->GetComponent<CoverLook>()->sprite, "IceCover2");
  ASSERT_TRUE(b[5]->protectCover);
  EXPECT_EQ(b[5]->protectCover->GetComponent<CoverLook>()->sprite, "ProtectCover1");
  const Vec3 ball = b[4]->gameObject()->Position();
  // The offset of 0.27 is slightly more than the ball's radius of 0.26, so the cover's position
  // lies just outside the ball.
  EXPECT_EQ(b[4]->iceCover->Position(), ball + Vec3(0, 0, -0.27f));
  EXPECT_EQ(b[0]->shadow->Position(), b[0]->gameObject()->Position() + Vec3(0.07f, -0.07f, 0));
  EXPECT_FALSE(b[6]->shadow);  // pushers have no shadow
}

TEST(Spawner, BoosterAndChangeColorBallsFollowTheirSpacing) {
  PlayHarness play;
  SphereController& path = SpawnAll(play, "chain_boosters.json");
  ASSERT_EQ(path.spheres.size(), 6u);
  std::vector<int> boosters, changing;
  // Positions are recorded from 1, the way the spacing counts. Index 5 would be position 6, but
  // that is the pusher, and the expected lists show it gets neither feature.
  for (int i = 0; i < 6; ++i) {
    if (path.spheres[i]->isBallHasBooster) {
      boosters.push_back(i + 1);
    }
    if (path.spheres[i]->isAutoChangingColor) {
      changing.push_back(i + 1);
    }
  }
  EXPECT_EQ(boosters, (std::vector<int>{2, 4}));
  EXPECT_EQ(changing, (std::vector<int>{4}));  // one ball may be both
  EXPECT_EQ(path.boosterCounter, 2);

  // The change-colour ball keeps taking colours; the registry keeps counting five balls.
  Sphere& changer = *path.spheres[3];
  // Forty rounds of 30 frames watch the ball for twenty seconds. The total is checked after every
  // half second, so a colour change that added the new colour without removing the old one would
  // show up as 6.
  std::set<Type> seen;
  for (int i = 0; i < 40; ++i) {
    play.Step(30);
    seen.insert(changer.type);
    int total = 0;
    for (const SphereTypeCount& entry : SphereController::currentTypes) {
      total += entry.number;
    }
    ASSERT_EQ(total, 5);
  }
  EXPECT_GT(seen.size(), 1u);
}

// Draws colours in a bare world with a fixed seed and no level. SetUp restores the default wave
// settings because they are static and one test's changes would otherwise reach the next.
class ColorDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    FillMonoUtils(*world.CreateObject("MonoUtils")->AddComponent<MonoUtils>());
    SphereController::attacks = Attacks{};
  }
  // The longest run of equal results in `draws` draws.
  int LongestRun(int draws) {
    // The starting value -1 can never equal a drawn colour, so the first draw always begins a run
    // of 1. Draws of 2, 2, 0 give runs of 1, 2, 1 and a result of 2.
    int longest = 0, run = 0, previous = -1;
    for (int i = 0; i < draws; ++i) {
      const int color = SphereController::GetNormalRandom();
      EXPECT_TRUE(color >= 0 && color < NUM_ORDINARY_COLORS);
      run = color == previous ? run + 1 : 1;
      longest = std::max(longest, run);
      previous = color;
    }
    return longest;
  }
  World world{7};
};

TEST_F(ColorDraw, NeverRepeatsWithMaxSameBallsOne) {
  SphereController::attacks.maxSameBalls = 1;
  EXPECT_EQ(LongestRun(5000), 1);
}

TEST_F(ColorDraw, NeverRepeatsWithoutRepeatWeight) {
  SphereController::attacks.sameBallCoef = 0;
  EXPECT_EQ(LongestRun(5000), 1);
}

// The exact 4 checks both sides: a run of four does occur within 5000 draws, and a run of five
// does not.
TEST_F(ColorDraw, DefaultsRepeatButAtMostFourInARow) {
  EXPECT_EQ(LongestRun(5000), 4);
}

TEST(RandomValues, DrawWithoutRepetitionAndShrinkTheList) {
  World world;
  std::vector<int> candidates{2, 3, 4, 5, 6};
  const std::vector<int> drawn = SphereController::GetRandomValues(candidates, 3);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(candidates.size(), 2u);
  // Three drawn and two remaining values must together form the original five. A value drawn twice
  // or lost would leave the set short.
  std::set<int> all(drawn.begin(), drawn.end());
  all.insert(candidates.begin(), candidates.end());
  EXPECT_EQ(all, (std::set<int>{2, 3, 4, 5, 6}));
  // Asking for more than there are takes what is left.
  EXPECT_EQ(SphereController::GetRandomValues(candidates, 10).size(), 2u);
  EXPECT_TRUE(candidates.empty());
  EXPECT_TRUE(SphereController::GetRandomValues(candidates, 1).empty());
}

TEST(TwoPaths, SecondPathStartsFourToSevenWholeSecondsLater) {
  std::set<std::int64_t> delays;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    PlayHarness play(seed);
    ASSERT_TRUE(play.LaunchAndSetUp("chain_two_paths.json")) << play.error;
    SphereController* first = play.Path(0);
    SphereController* second = play.Path(1);
    ASSERT_TRUE(second);
    std::int64_t firstFrame = -1, secondFrame = -1;
    ASSERT_TRUE(play.StepUntil(
        [&] {
          // The guard keeps the frame of the first ball; without it later frames would overwrite
          // the start time.
          if (firstFrame < 0 && first->ballSpawned > 0) {
            firstFrame = play.world.FrameCount();
          }
          if (secondFrame < 0 && second->ballSpawned > 0) {
            secondFrame = play.world.FrameCount();
          }
          return secondFrame >= 0;
        },
        60 * 20));
    const std::int64_t delay = secondFrame - firstFrame;
    // A multiple of 60 frames is a whole number of seconds. The set of delays must end up with
    // more than one value, which shows that the lag varies with the seed.
    EXPECT_EQ(delay % 60, 0) << "seed " << seed;
    EXPECT_GE(delay, 4 * 60) << "seed " << seed;
    EXPECT_LE(delay, 7 * 60) << "seed " << seed;
    delays.insert(delay);
  }
  EXPECT_GT(delays.size(), 1u);
}

TEST(TwoPaths, EachPathTimesItsOwnWaveDelaysSoTheStaggerLasts) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    PlayHarness play(seed);
    ASSERT_TRUE(play.LaunchAndSetUp("chain_two_paths_two_waves.json")) << play.error;
    const SphereController* paths[] = {play.Path(0), play.Path(1)};
    // Frame of each path's first ball of each wave; a wave is three balls and a pusher.
    std::int64_t starts[2][2] = {{-1, -1}, {-1, -1}};
    ASSERT_TRUE(play.StepUntil(
        [&] {
          for (int p = 0; p < 2; ++p) {
            for (int wave = 0; wave < 2; ++wave) {
              // Wave 0 starts when the count passes 0 and wave 1 when it passes 4, that is, with
              // the fifth ball.
              if (starts[p][wave] < 0 && paths[p]->ballSpawned > 4 * wave) {
                starts[p][wave] = play.world.FrameCount();
              }
            }
          }
          return starts[1][1] >= 0;
        },
        60 * 40));
    const std::int64_t firstLag = starts[1][0] - starts[0][0];
    EXPECT_GE(firstLag, 4 * 60) << "seed " << seed;
    // If the second path starts 300 frames after the first, its second wave must also trail by
    // 300, give or take one frame. A delay timer shared by both paths would break this.
    EXPECT_NEAR(double(starts[1][1] - starts[0][1]), double(firstLag), 1) << "seed " << seed;
  }
}

TEST(TwoPaths, ShareOneBoardAndOnePathSet) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("chain_two_paths.json")) << play.error;
  EXPECT_EQ(play.world.FindAllWithTag("Paths").size(), 1u);
  EXPECT_EQ(play.Path(0)->waypoints().front().y, 0);
  EXPECT_EQ(play.Path(1)->waypoints().front().y, 3);
  // Halved entry slow-down with two paths.
  EXPECT_EQ(play.Path(0)->GetSlowDownTime(), 3.5f);
}

}  // namespace
