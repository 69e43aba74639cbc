#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "support/ShotHarness.h"

namespace {

using Type = SphereType;
using State = GameState::State;

// Shots placed within reach of their target, a little to one side so the slot is clear: the
// slot behind the target (toward the start, −x) or the one ahead of it.
constexpr Vec3 BEHIND{-0.15f, 0.5f, 0};
constexpr Vec3 AHEAD{0.15f, 0.5f, 0};

const std::vector<State> NORMAL_ONLY{State::Normal};

class Matching : public ::testing::Test {
 protected:
  // Every scenario ends with every transition it began ended once.
  void TearDown() override {
    if (!HasFatalFailure()) {
      EXPECT_TRUE(shots.Settle());
      EXPECT_EQ(GameState::states, NORMAL_ONLY);
    }
  }
  // Steps until the chain has scored `count` times.
  bool StepUntilScored(std::size_t count, int maxFrames = 120) {
    return shots.play.StepUntil([&] { return shots.score.added.size() >= count; }, maxFrames);
  }

  ShotHarness shots;
};

// ---- groups -----------------------------------------------------------------------------------

struct RunCase {
  const char* fixture;
  int balls;  // the run the shot completes
  int score;
};

class RunOfOneColor : public Matching, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunOfOneColor, ExplodesAndScoresThirteenTimesNTimesNPlusOne) {
  const RunCase c = GetParam();
  ASSERT_TRUE(shots.Start(c.fixture));
  shots.Shoot(*shots.Ball(1), Type::Sphere2, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.score.added, std::vector<int>{c.score});
  EXPECT_EQ(13 * c.balls * (c.balls + 1), c.score);
  // The ends of the gap differ: the front part stops and waits.
  EXPECT_EQ(shots.Chain(), "3 | 4 P");
  EXPECT_EQ(shots.Ball(0)->speed, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunOfOneColor,
                         ::testing::Values(RunCase{"match_three.json", 3, 156},
                                           RunCase{"match_four.json", 4, 260},
                                           RunCase{"match_five.json", 5, 390}),
                         [](const auto& info) { return std::to_string(info.param.balls); });

TEST_F(Matching, IcedBallInAGroupLosesOneLayerAndStays) {
  ASSERT_TRUE(shots.Start("match_ice.json"));
  Sphere* iced = shots.Ball(1);
  shots.Shoot(*shots.Ball(2), Type::Sphere2, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.score.added, std::vector<int>{156});  // the iced ball counts
  EXPECT_EQ(iced->status, Sphere::Status::Moving);
  EXPECT_EQ(shots.Chain(), "4 2i1 | 3 P");
}

TEST_F(Matching, HiddenBallRightAheadOfTheGroupIsRevealedButNotTheOneBeyond) {
  ASSERT_TRUE(shots.Start("match_hidden.json"));
  Sphere* far = shots.Ball(0);
  Sphere* near = shots.Ball(1);
  const Type nearColor = near->hiddenType;
  shots.Shoot(*shots.Ball(2), Type::Sphere2, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.score.added, std::vector<int>{156});
  EXPECT_EQ(near->type, nearColor);
  EXPECT_EQ(far->type, Type::Hidden);
}

TEST_F(Matching, MultiColorBallBetweenTwoColorsExplodesBothRuns) {
  ASSERT_TRUE(shots.Start("match_multicolor.json"));
  shots.Shoot(*shots.Ball(2), Type::MultiColor, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.score.added, std::vector<int>{390});  // 1 1 M 2 2
  EXPECT_EQ(shots.Chain(), "4 | 5 P");
  EXPECT_TRUE(shots.path->listMultiColors.empty());
}

// ---- gaps ---------------------------------------------------------------------------------------

TEST_F(Matching, MatchingEndsStopThenRollBackAndExplodeOnMeeting) {
  ASSERT_TRUE(shots.Start("match_reaction.json"));
  shots.Shoot(*shots.Ball(3), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.Chain(), "4 2 2 | 2 1 P");
  Sphere* front = shots.Ball(0);
  EXPECT_TRUE(GameState::IsReversing());
  EXPECT_EQ(front->speed, 0);

  shots.StepSeconds(0.25f);
  EXPECT_EQ(front->speed, 0);
  EXPECT_EQ(front->direction(), 1);
  shots.StepSeconds(0.1f);
  EXPECT_EQ(front->speed, Sphere::REVERSE_SPEED);
  EXPECT_EQ(front->direction(), -1);
  EXPECT_EQ(shots.Ball(2)->direction(), -1);

  // The reds meet, match and go: a chain reaction.
  ASSERT_TRUE(StepUntilScored(2));
  EXPECT_EQ(shots.score.added, (std::vector<int>{156, 156}));
  EXPECT_EQ(shots.Chain(), "4 | 1 P");
  EXPECT_FALSE(GameState::IsReversing());
  EXPECT_EQ(front->speed, 0);
  EXPECT_EQ(front->direction(), 1);
}

// A rain bomb can land on a segment while it rolls back: with nothing left to close the gap,
// the roll-back is over.
TEST_F(Matching, SegmentBlownUpWhileRollingBackEndsItsRollBack) {
  ASSERT_TRUE(shots.Start("match_reaction.json"));
  shots.Shoot(*shots.Ball(3), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  shots.StepSeconds(0.35f);
  ASSERT_EQ(shots.Chain(), "4 2 2 | 2 1 P");
  ASSERT_EQ(shots.Ball(0)->direction(), -1);
  shots.Shoot(*shots.Ball(1), Type::Bomb);
  ASSERT_TRUE(StepUntilScored(2));
  EXPECT_EQ(shots.Chain(), "2 1 P");
  EXPECT_TRUE(shots.Settle(60));
  EXPECT_EQ(GameState::states, NORMAL_ONLY);
}

// The segment behind can go while the one ahead rolls back to it: the roll-back then runs to
// the start of the path and ends there, and the segment rolls on forward.
TEST_F(Matching, RollBackWithNothingLeftBehindEndsAtThePathStart) {
  ASSERT_TRUE(shots.Start("match_reaction.json"));
  shots.Shoot(*shots.Ball(3), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  shots.StepSeconds(0.35f);
  ASSERT_EQ(shots.Chain(), "4 2 2 | 2 1 P");
  while (shots.path->spheres.size() > 3) {
    shots.path->spheres.back()->MyDestroy();
  }
  Sphere* front = shots.Ball(0);
  ASSERT_EQ(front->direction(), -1);
  ASSERT_TRUE(shots.play.StepUntil([] { return !GameState::IsReversing(); }, 60 * 10));
  EXPECT_EQ(shots.Chain(), "4 2 2");
  EXPECT_EQ(shots.Ball(2)->pathIndex, 0);
  for (const Sphere* s : shots.path->spheres) {
    EXPECT_EQ(s->direction(), 1);
    EXPECT_EQ(s->speed, shots.path->defaultSpeed);
  }
}

// A shot can join behind the tail while the segment waits to roll back and finish just after
// the roll-back starts: joining turns the segment forward, so its roll-back is over.
TEST_F(Matching, ShotJoiningAsTheRollBackStartsEndsTheRollBack) {
  ASSERT_TRUE(shots.Start("match_reaction.json"));
  shots.Shoot(*shots.Ball(3), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  ASSERT_EQ(shots.Chain(), "4 2 2 | 2 1 P");
  Sphere* front = shots.Ball(0);
  shots.StepSeconds(0.27f);
  ASSERT_EQ(front->direction(), 1);
  shots.Shoot(*shots.Ball(2), Type::Sphere4, BEHIND);
  ASSERT_TRUE(shots.play.StepUntil([&] { return front->direction() == -1; }, 30));
  ASSERT_TRUE(shots.play.StepUntil([&] { return front->direction() == 1; }, 30));
  EXPECT_EQ(shots.Chain(), "4 2 2 4 | 2 1 P");
}

TEST_F(Matching, DifferentEndsWaitForTheSegmentBehindWithoutAMatchCheck) {
  ASSERT_TRUE(shots.Start("match_waits.json", 0.5f));
  shots.Shoot(*shots.Ball(2), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(shots.Chain(), "4 2 | 1 1 1 P");
  EXPECT_EQ(shots.Ball(0)->speed, 0);
  EXPECT_EQ(shots.Ball(2)->speed, 0.5f);
  EXPECT_EQ(GameState::states, NORMAL_ONLY);

  // Three ones were already in a row behind the gap; meeting does not look at them.
  ASSERT_TRUE(shots.play.StepUntil([&] { return shots.Ball(2)->leader(); }, 60 * 5));
  shots.StepSeconds(0.5f);
  EXPECT_EQ(shots.Chain(), "4 2 1 1 1 P");
  EXPECT_EQ(shots.score.added, std::vector<int>{156});
  EXPECT_EQ(shots.Ball(0)->speed, 0.5f);
}

// A roll-back meets the segment behind while the backward effect rolls that one toward the
// start, and the meeting explodes: the part ahead stops and waits facing forward, so a shot
// slotting into it pushes it forward and the slot opens. Facing backward, the push would have
// nothing to open the slot with, and the shot would never finish joining.
TEST_F(Matching, SegmentStoppedWhileRollingBackwardWaitsFacingForward) {
  ASSERT_TRUE(shots.Start("match_backward_reaction.json", 0.5f));
  shots.Shoot(*shots.Ball(5), Type::Sphere3, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  ASSERT_EQ(shots.Chain(), "4 4 2 2 | 2 1 P");
  GameState::BeginBackwarding();
  ASSERT_TRUE(StepUntilScored(2, 60 * 3));
  ASSERT_EQ(shots.Chain(), "4 4 | 1 P");
  Sphere* front = shots.Ball(0);
  EXPECT_EQ(front->speed, 0);
  EXPECT_EQ(front->direction(), 1);
  shots.path->EndBackwarding();
  GameState::EndBackwarding();

  Sphere* shot = shots.Shoot(*shots.Ball(1), Type::Sphere5, AHEAD);
  ASSERT_TRUE(shots.play.StepUntil([&] { return shot->status == Sphere::Status::Moving; }, 60));
  EXPECT_EQ(GameState::states, NORMAL_ONLY);
  EXPECT_EQ(shots.Chain(), "4 5 4 | 1 P");
}

// A shot that lands while the backward effect runs completes a group, which goes in the step
// the shot joins: the part behind takes the shot's motion, and with it the backward roll of the
// part behind the slot, so the effect's end turns it forward again. Left rolling backward
// outside the roll, it would roll to the start and stay there. The effect can begin before the
// shot lands, or once its push has the part ahead hurrying, too fast to roll back.
class GroupDuringTheBackwardEffect : public Matching, public ::testing::WithParamInterface<bool> {};

TEST_P(GroupDuringTheBackwardEffect, LeavesThePartBehindToTheEffectsEnd) {
  const bool afterThePush = GetParam();
  ASSERT_TRUE(shots.Start("match_three.json", 0.5f));
  if (!afterThePush) {
    GameState::BeginBackwarding();
    shots.play.Step(2);
    ASSERT_EQ(shots.Ball(0)->direction(), -1);
  }
  shots.Shoot(*shots.Ball(2), Type::Sphere2, BEHIND);
  if (afterThePush) {
    shots.play.Step(1);
    ASSERT_TRUE(shots.Ball(0)->pushing);
    GameState::BeginBackwarding();
  }
  ASSERT_TRUE(StepUntilScored(1));
  ASSERT_EQ(shots.Chain(), "3 | 4 P");
  Sphere* rearHead = shots.Ball(1);
  shots.path->EndBackwarding();
  GameState::EndBackwarding();
  shots.play.Step(1);
  EXPECT_EQ(rearHead->direction(), 1);
  EXPECT_FLOAT_EQ(rearHead->speed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Begun, GroupDuringTheBackwardEffect, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "AfterThePush" : "BeforeTheShot");
                         });

// A gap whose ends match, found with no explosion while the backward effect runs, starts a
// roll-back at once on a segment in the effect's roll. The roll-back leaves that roll: the
// effect's end must not turn it forward, or its entry would stay on the stack for good.
TEST_F(Matching, RollBackBegunDuringTheBackwardEffectOutlastsItsEnd) {
  ASSERT_TRUE(shots.Start("impact_pusher.json", 0.5f));
  shots.Ball(2)->MyDestroy();
  ASSERT_EQ(shots.Chain(), "4 4 | 1 2 P");
  shots.PlaceBehind(*shots.Ball(2), *shots.Ball(1), 1.0f, 0.5f);
  GameState::BeginBackwarding();
  shots.play.Step(2);
  ASSERT_TRUE(shots.Ball(0)->isBackwarding);
  shots.path->Reverse(shots.Ball(1), false);
  shots.path->EndBackwarding();
  GameState::EndBackwarding();
  EXPECT_EQ(shots.Ball(0)->direction(), -1);
  ASSERT_TRUE(shots.play.StepUntil([] { return !GameState::IsReversing(); }, 60 * 3));
  EXPECT_EQ(shots.Chain(), "4 4 1 2 P");
}

TEST_F(Matching, StoppedLastSegmentRollsOnOnceEveryWaveHasCome) {
  // Nothing will come from behind to push it, so waiting would freeze the level for good.
  ASSERT_TRUE(shots.Start("match_waits.json", 0));
  ASSERT_TRUE(shots.path->completeSpawning);
  // The closing pusher goes, leaving a stopped chain that ends in an ordinary ball.
  shots.path->spheres.back()->MyDestroy();
  shots.path->ArrangeSpheres(false);
  shots.StepSeconds(0.5f);
  EXPECT_EQ(shots.Ball(0)->speed, shots.path->defaultSpeed);
  EXPECT_EQ(shots.path->spheres.back()->speed, shots.path->defaultSpeed);
}

TEST_F(Matching, StoppedLastSegmentEndingInAPusherRollsOnOnceTheSegmentBehindGoes) {
  ASSERT_TRUE(shots.Start("match_last_pusher.json", 0.5f));
  ASSERT_EQ(shots.Chain(), "2 2 P | 1 1 P");
  Sphere* frontPusher = shots.Ball(2);
  shots.PlaceBehind(*shots.Ball(3), *frontPusher, 1.5f, 0.5f);
  shots.path->Stop(frontPusher);

  // The segment behind explodes and its pusher goes with nothing left to push: the stopped
  // segment ahead is the last of the path, and only its pusher is left at its end.
  shots.Shoot(*shots.Ball(4), Type::Sphere1, BEHIND);
  ASSERT_TRUE(StepUntilScored(2));
  ASSERT_EQ(shots.Chain(), "2 2 P");
  shots.StepSeconds(0.5f);
  EXPECT_EQ(shots.Ball(0)->speed, shots.path->defaultSpeed);
  EXPECT_EQ(frontPusher->speed, shots.path->defaultSpeed);
}

TEST_F(Matching, GroupExplodingDuringAReplacementSlowsTheBallsBehindItOnce) {
  ASSERT_TRUE(shots.Start("match_replacing.json"));
  ASSERT_EQ(shots.Chain(), "4 4 P | 1 2 2i1 2 P");
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  shots.PlaceBehind(*rearHead, *pusher, 3.0f, 0.5f);
  rearHead->BeginReplacingPusher(pusher);
  ASSERT_TRUE(rearHead->replacingPusher);
  shots.play.Step(1);
  Sphere* closing = shots.path->spheres.back();
  ASSERT_EQ(closing->speed, 0.5f + Sphere::REPLACE_SPEED);

  // 2 2i1 2 explodes while the replacement is under way; the iced ball stays in the middle.
  // The balls behind give the replacement's speed back when the group's front goes, and not
  // once more when its back goes.
  shots.path->OnListSpheresChanged(shots.Ball(3), 3);
  EXPECT_EQ(shots.Chain(), "4 4 | 1 | 2 | P");
  EXPECT_EQ(closing->speed, 0.5f);
  EXPECT_EQ(closing->direction(), 1);
  // The iced ball and the pusher make matching ends: the roll-back meets the pusher and ends.
  ASSERT_TRUE(shots.play.StepUntil([] { return !GameState::IsReversing(); }, 60 * 3));
  EXPECT_EQ(shots.Chain(), "4 4 | 1 | 2 P");
  EXPECT_EQ(closing->speed, 0.5f);
}

TEST_F(Matching, ReplacementKeepsItsStateEntryWhileAGroupBehindItsHeadGoes) {
  ASSERT_TRUE(shots.Start("match_replacing_matching_ends.json"));
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  shots.PlaceBehind(*rearHead, *pusher, 3.0f, 0.5f);
  rearHead->BeginReplacingPusher(pusher);
  shots.play.Step(1);

  // 2 2 2 goes behind the replacing head while another roll-back is under way, so the gap
  // between the ones is left alone and the head drives on to the wave ahead.
  GameState::BeginReversing();
  shots.path->OnListSpheresChanged(shots.Ball(3), 3);
  GameState::EndReversing();
  ASSERT_EQ(shots.Chain(), "4 4 | 1 | 1 P");
  EXPECT_TRUE(rearHead->replacingPusher);
  EXPECT_EQ(rearHead->speed, 0.5f + Sphere::REPLACE_SPEED);
  EXPECT_TRUE(GameState::IsReplacingPusher());
  EXPECT_EQ(shots.path->spheres.back()->speed, 0.5f);

  // Its entry ends where the replacement does: on meeting the wave ahead.
  ASSERT_TRUE(shots.play.StepUntil([&] { return rearHead->leader(); }, 60 * 3));
  EXPECT_FALSE(GameState::IsReplacingPusher());
  EXPECT_EQ(rearHead->speed, 0.5f);
}

TEST_F(Matching, PusherLeftAtTheFrontExplodes) {
  ASSERT_TRUE(shots.Start("match_front_pusher.json"));
  Sphere* pusher = shots.Ball(2);
  ASSERT_EQ(pusher->type, Type::Pusher);
  shots.Shoot(*shots.Ball(0), Type::Sphere2, BEHIND);
  ASSERT_TRUE(StepUntilScored(2));
  EXPECT_EQ(shots.score.added, (std::vector<int>{156, 10000}));
  EXPECT_EQ(pusher->status, Sphere::Status::Destroyed);
  EXPECT_TRUE(shots.path->spheres.empty());
  EXPECT_TRUE(shots.path->listPushers.empty());
}

TEST_F(Matching, CompletionBonusWalksOnWhereWayPointsAreFartherApartThanItsSpacing) {
  // ChainSparse: way points 2.5 apart along y = 0, from x = -22.5 to the hole at 25.
  ASSERT_TRUE(shots.Start("match_sparse_path.json", 0, 10));
  ASSERT_EQ(shots.Chain(), "1 P");
  Sphere* last = shots.Ball(0);
  ASSERT_NEAR(last->gameObject()->Position().x, 2.5f, 1e-4);
  const ScoreNumber& score = *ScoreNumber::instance;
  const int before = score.Number();
  shots.Ball(1)->MyDestroy();
  last->MyDestroy();
  // 22.5 to the hole: the last ball's own point and one every 2 units, 0.2 s apart.
  const float now = shots.play.world.Time();
  EXPECT_NEAR(MainController::instance->completeTime - now, 1 + 0.2f * 12, 1e-4);
  // Each bonus reaches the counter when its sparks have flown there from the far end.
  shots.StepSeconds(10);
  EXPECT_EQ(score.Number() - before, 12 * 1000);
}

// ---- booster-carrying balls -------------------------------------------------------------------

struct BoosterCase {
  BallBoosterType booster;
  const char* name;
};

class ExplodedBoosterBall : public Matching, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(ExplodedBoosterBall, SetsOffItsBooster) {
  ASSERT_TRUE(shots.Start("match_three.json"));
  Sphere* carrier = shots.Ball(1);
  carrier->isBallHasBooster = true;
  carrier->ballBoosterType = GetParam().booster;
  shots.Shoot(*shots.Ball(2), Type::Sphere2, BEHIND);
  ASSERT_TRUE(StepUntilScored(1));
  shots.play.Step(2);
  const BallShooter& cannon = *BallShooter::instance;
  const Type current = cannon.slots[0].sphere->type;
  const Type next = cannon.slots[1].sphere->type;
  switch (GetParam().booster) {
    case BallBoosterType::Rain:
      EXPECT_EQ(MonoUtils::instance->numDroppingBomb, 1);
      break;
    case BallBoosterType::Bomb:
      EXPECT_EQ(current, Type::Bomb);
      break;
    case BallBoosterType::MultiColor:
      EXPECT_EQ(current, Type::MultiColor);
      EXPECT_EQ(next, Type::MultiColor);
      break;
    case BallBoosterType::Color:
      EXPECT_EQ(current, Type::Color);
      break;
    case BallBoosterType::Backward:
      EXPECT_FALSE(GameState::IsBackwarding());
      shots.StepSeconds(1);  // the session's roll-back comes a second later
      EXPECT_TRUE(GameState::IsBackwarding());
      shots.StepSeconds(1.5f);
      break;
  }
  shots.StepSeconds(5);  // whatever the booster started runs out
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExplodedBoosterBall,
                         ::testing::Values(BoosterCase{BallBoosterType::Rain, "Rain"},
                                           BoosterCase{BallBoosterType::Bomb, "Bomb"},
                                           BoosterCase{BallBoosterType::MultiColor, "MultiColor"},
                                           BoosterCase{BallBoosterType::Color, "Color"},
                                           BoosterCase{BallBoosterType::Backward, "Backward"}),
                         [](const auto& info) { return std::string(info.param.name); });

// No shot collected a booster that an explosion set off: the cannon loading it ends no flight,
// so a flight still under way (here one standing for a falling rain bomb) keeps its entry and
// the cannon stays locked until it lands.
TEST_F(Matching, BoosterSetOffByAnExplosionEndsNoFlightUnderWay) {
  ASSERT_TRUE(shots.Start("match_three.json"));
  Sphere* carrier = shots.Ball(1);
  carrier->isBallHasBooster = true;
  carrier->ballBoosterType = BallBoosterType::Bomb;
  shots.Shoot(*shots.Ball(2), Type::Sphere2, BEHIND);
  ASSERT_TRUE(shots.play.StepUntil([] { return GameState::IsJoining(); }, 30));
  GameState::BeginFlying();
  ASSERT_TRUE(StepUntilScored(1));
  shots.play.Step(2);
  EXPECT_EQ(BallShooter::instance->slots[0].sphere->type, Type::Bomb);
  EXPECT_EQ(std::count(GameState::states.begin(), GameState::states.end(), State::Flying), 1);
  GameState::EndFlying();
}

// ---- groups found around a ball ---------------------------------------------------------------

TEST_F(Matching, MultiColorLeadingTheChainTakesTheTwoBallsBehindIt) {
  ASSERT_TRUE(shots.Start("match_multicolor.json"));
  // 4 1 1 2 2 5: at the front, [M 4] is shorter than [M 4 1], whatever their colours.
  Sphere* m = shots.Shoot(*shots.Ball(0), Type::MultiColor, AHEAD);
  ASSERT_TRUE(StepUntilScored(1));
  EXPECT_EQ(m->status, Sphere::Status::Destroyed);
  EXPECT_EQ(shots.score.added, std::vector<int>{156});
  EXPECT_EQ(shots.Chain(), "1 2 2 5 P");
}

TEST_F(Matching, AroundSpheresStopBeforeAPusherBehindButNotAhead) {
  ASSERT_TRUE(shots.Start("match_front_pusher.json"));
  // 2 2 P
  const std::vector<Sphere*> around = shots.Ball(0)->GetAroundSpheres(2);
  EXPECT_EQ(around, (std::vector<Sphere*>{shots.Ball(0), shots.Ball(1)}));
  const std::vector<Sphere*> fromPusher = shots.Ball(2)->GetAroundSpheres(2);
  EXPECT_EQ(fromPusher, (std::vector<Sphere*>{shots.Ball(1), shots.Ball(0), shots.Ball(2)}));
}

}  // namespace
