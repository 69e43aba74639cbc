#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "chain/Const.h"
#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "shell/LevelController.h"
#include "support/ShotHarness.h"

namespace {

using Type = SphereType;
using State = GameState::State;

constexpr Vec3 BEHIND{-0.15f, 0.5f, 0};
const std::vector<State> NORMAL_ONLY{State::Normal};

class ChainWide : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFatalFailure()) {
      EXPECT_TRUE(shots.Settle(60 * 10));
      EXPECT_EQ(GameState::states, NORMAL_ONLY);
    }
  }
  float HeadX() const { return shots.Ball(0)->gameObject()->Position().x; }
  World& world() { return shots.play.world; }

  ShotHarness shots;
};

TEST_F(ChainWide, PauseHoldsAPushedSegmentOnlyOnceItIsBackToItsSpeed) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  shots.Shoot(*shots.Ball(2), Type::Sphere5, BEHIND);
  shots.play.Step(1);
  Sphere* head = shots.Ball(0);
  ASSERT_TRUE(head->pushing);
  SphereController::Pause();
  EXPECT_TRUE(SphereController::isPausing);

  // Pushed aside at 4, it is not held; the segment behind, at 0.5, is.
  const float pushedFrom = HeadX();
  const float behindFrom = shots.Ball(4)->gameObject()->Position().x;
  shots.play.Step(3);
  EXPECT_GT(HeadX(), pushedFrom + 0.15f);
  EXPECT_EQ(shots.Ball(4)->gameObject()->Position().x, behindFrom);

  // Joined, back at the path's speed: held until the pause ends.
  ASSERT_TRUE(shots.Settle(30));
  EXPECT_EQ(head->speed, 0.5f);
  const float heldAt = HeadX();
  shots.StepSeconds(4);
  EXPECT_EQ(HeadX(), heldAt);
  EXPECT_TRUE(head->isPausing);
  shots.StepSeconds(1);
  EXPECT_FALSE(SphereController::isPausing);
  shots.play.Step(2);
  EXPECT_GT(HeadX(), heldAt);
}

TEST_F(ChainWide, SecondPauseHoldsTheChainsUntilFiveSecondsAfterIt) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  SphereController::Pause();
  shots.StepSeconds(3);
  SphereController::Pause();
  EXPECT_FLOAT_EQ(SphereController::endPausedTime, world().Time() + Const::PAUSE_TIME);
  const float heldAt = HeadX();
  // The first pause's end passes; the second still holds.
  shots.StepSeconds(4.9f);
  EXPECT_TRUE(SphereController::isPausing);
  EXPECT_EQ(HeadX(), heldAt);
  shots.StepSeconds(0.2f);
  EXPECT_FALSE(SphereController::isPausing);
  shots.play.Step(2);
  EXPECT_GT(HeadX(), heldAt);
}

TEST_F(ChainWide, BackwardDuringAPauseEndsThePauseAndRollsBackForTheBackwardTime) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  SphereController::Pause();
  shots.StepSeconds(1);
  const float pausedAt = HeadX();
  SphereController::Backward();
  EXPECT_FALSE(SphereController::isPausing);
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_FLOAT_EQ(SphereController::endBackwardingTime, world().Time() + Const::BACKWARD_TIME);
  shots.StepSeconds(1);
  Sphere* head = shots.Ball(0);
  EXPECT_TRUE(head->isBackwarding);
  EXPECT_EQ(head->direction(), -1);
  EXPECT_NEAR(HeadX(), pausedAt - (1 - 1.0f / 60) * Sphere::BACKWARD_SPEED, 0.05f);

  shots.StepSeconds(0.5f + 1.0f / 60);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_FALSE(head->isBackwarding);
  EXPECT_EQ(head->direction(), 1);
  EXPECT_EQ(head->speed, 0.5f);
  // The pause's own end, later, changes nothing.
  const float rolling = HeadX();
  shots.StepSeconds(3);
  EXPECT_GT(HeadX(), rolling + 1);
}

// A segment rolling back to close a gap catches up with the segment behind while that one
// moves backward too: the meeting still ends the roll-back and matches, and what is left
// behind the explosion turns forward again when the backward time is over.
TEST_F(ChainWide, RollBackMeetingABackwardSegmentEndsAndTheChainTurnsForwardLater) {
  ASSERT_TRUE(shots.Start("match_reaction.json", 0.5f));
  shots.Shoot(*shots.Ball(3), Type::Sphere3, BEHIND);
  ASSERT_TRUE(shots.play.StepUntil([&] { return shots.score.added.size() == 1; }, 120));
  ASSERT_EQ(shots.Chain(), "4 2 2 | 2 1 P");
  SphereController::Backward();
  ASSERT_TRUE(shots.play.StepUntil([&] { return shots.score.added.size() == 2; }, 120));
  EXPECT_EQ(shots.Chain(), "4 | 1 P");
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_FALSE(GameState::IsReversing());

  shots.StepSeconds(Const::BACKWARD_TIME);
  EXPECT_FALSE(GameState::IsBackwarding());
  Sphere* rear = shots.Ball(1);
  EXPECT_EQ(rear->direction(), 1);
  EXPECT_EQ(rear->speed, 0.5f);
  EXPECT_EQ(shots.Ball(2)->direction(), 1);
}

TEST_F(ChainWide, VideoBackwardWaitsForAPauseAndStillEndsOnTime) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  Sphere* head = shots.Ball(0);
  SphereController::Pause();
  shots.StepSeconds(4);
  const float pausedAt = HeadX();
  SphereController::BackwardAds();  // three seconds, one of them inside the pause
  EXPECT_TRUE(SphereController::isPausing);
  shots.StepSeconds(0.9f);
  EXPECT_EQ(HeadX(), pausedAt);
  EXPECT_FALSE(head->isBackwarding);

  shots.StepSeconds(0.2f);  // the pause is over: back it rolls
  EXPECT_TRUE(head->isBackwarding);
  EXPECT_LT(HeadX(), pausedAt);
  shots.StepSeconds(1.8f);
  EXPECT_TRUE(GameState::IsBackwarding());
  shots.StepSeconds(0.2f);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_EQ(head->direction(), 1);
}

TEST_F(ChainWide, EndOfPathWarningComesGoesAndComesAgain) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  SphereController& path = *shots.path;
  const int last = int(path.waypoints().size()) - 1;
  auto parkAndCheck = [&](int waypoint) {
    shots.Park(waypoint, 0);
    shots.StepSeconds(0.35f);  // one check at least
  };
  parkAndCheck(last - 20);  // 3.7 from the end
  EXPECT_FALSE(path.smokeHole);
  EXPECT_EQ(path.levelsound, LevelController::GetCurrentLevel());

  parkAndCheck(last - 10);  // 1.9 from the end
  ASSERT_TRUE(path.smokeHole);
  const GameObject* first = path.smokeHole.Get();
  EXPECT_EQ(first->Position(), path.waypoints().back() + Vec3(0, 0, -0.4f));
  shots.StepSeconds(1);
  EXPECT_EQ(path.smokeHole.Get(), first);  // one warning while it stays near

  parkAndCheck(last - 20);
  EXPECT_FALSE(path.smokeHole);
  parkAndCheck(last - 10);
  EXPECT_TRUE(path.smokeHole);
  shots.Park(ShotHarness::HEAD_WAYPOINT, 0);
}

TEST_F(ChainWide, ChangeColorObstacleNeverChanges) {
  ASSERT_TRUE(shots.Start("impact_obstacle.json"));
  Sphere* obstacle = shots.Ball(2);
  Sphere* ordinary = shots.Ball(3);
  obstacle->AutoChangeColor(0.1f);
  ordinary->AutoChangeColor(0.1f);
  EXPECT_TRUE(obstacle->isAutoChangingColor);
  std::vector<Type> seen;
  for (int i = 0; i < 20; ++i) {
    shots.StepSeconds(0.1f);
    EXPECT_EQ(obstacle->type, Type::Convat);
    seen.push_back(ordinary->type);
  }
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen.front()), int(seen.size()));
}

// The colour registry against the ordinary colours of the balls on the path (hidden balls by
// the colour they hide).
std::map<Type, int> Registry() {
  std::map<Type, int> counts;
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    counts[entry.type] += entry.number;
  }
  return counts;
}
std::map<Type, int> ColorsOn(const SphereController& path) {
  std::map<Type, int> counts;
  for (const Sphere* ball : path.spheres) {
    const Type color = ball->type == Type::Hidden ? ball->hiddenType : ball->type;
    if (IsOrdinaryColor(color)) {
      ++counts[color];
    }
  }
  return counts;
}

TEST_F(ChainWide, ChangeColorBallStopsChangingOnceItExplodes) {
  ASSERT_TRUE(shots.Start("impact_bomb.json"));
  // 4 1 2 3 5 1 2: the bomb takes the five in the middle, a change-colour two among them.
  const Ref<Sphere> changing(shots.Ball(2));
  changing->AutoChangeColor(0.05f);
  shots.Shoot(*shots.Ball(3), Type::Bomb);
  shots.play.Step(2);
  ASSERT_EQ(shots.Chain(), "4 | 2 P");
  // It shrinks away in its last colour, and the cannon's colours stay those of the board.
  for (int frame = 0; changing && frame < 60; ++frame) {
    ASSERT_EQ(changing->type, Type::Sphere2);
    ASSERT_EQ(Registry(), ColorsOn(*shots.path));
    shots.play.Step(1);
  }
  EXPECT_FALSE(changing);
}

TEST_F(ChainWide, ChangeColorPusherBecomesAColorAndLeavesThePushers) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  Sphere* pusher = shots.Ball(5);
  ASSERT_EQ(pusher->type, Type::Pusher);
  pusher->AutoChangeColor(0.1f);
  shots.StepSeconds(0.15f);
  EXPECT_TRUE(IsOrdinaryColor(pusher->type));
  EXPECT_TRUE(shots.path->listPushers.empty());
  // It goes like any ball, and nothing keeps pointing at it.
  pusher->MyDestroy();
  shots.play.Step(2);
  shots.Shoot(*shots.Ball(0), Type::Sphere1, BEHIND);
  EXPECT_TRUE(shots.Settle());
}

TEST(ChainWideSession, NewSessionStartsUnpausedWhateverTheLastOneLeft) {
  ShotHarness shots;
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  SphereController::Pause();
  shots.StepSeconds(1);
  // The scene goes before the pause's timed end.
  ASSERT_TRUE(shots.play.LaunchAndSetUp("impact_plain.json"));
  EXPECT_FALSE(SphereController::isPausing);
}

}  // namespace
