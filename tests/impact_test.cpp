#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "session/BallShooter.h"
#include "support/ShotHarness.h"

namespace {

using Type = SphereType;
using Status = SphereStatus;
using State = GameState::State;

constexpr Vec3 BEHIND{-0.15f, 0.5f, 0};
constexpr Vec3 AHEAD{0.15f, 0.5f, 0};
constexpr Vec3 DOWN{0, -1, 0};

const std::vector<State> NORMAL_ONLY{State::Normal};

class Impact : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFatalFailure()) {
      EXPECT_TRUE(shots.Settle());
      EXPECT_EQ(GameState::states, NORMAL_ONLY);
    }
  }
  World& world() { return shots.play.world; }

  ShotHarness shots;
};

// ---- which slot a shot takes ------------------------------------------------------------------

struct SlotCase {
  const char* name;
  Vec3 shot, flight;
  bool ahead;
};

// Slots one unit either side of the touched ball at the origin: ahead at +x, behind at −x.
class SlotChoice : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotChoice, NearerWinsClearlyThenAlignmentThenNearness) {
  const SlotCase c = GetParam();
  EXPECT_EQ(Sphere::ChoosesAhead(c.shot, c.flight, {1, 0, 0}, {-1, 0, 0}), c.ahead);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlotChoice,
    ::testing::Values(
        // Exactly between the slots and flying straight at the ball: behind.
        SlotCase{"TieGoesBehind", {0, 1, 0}, {0, -1, 0}, false},
        SlotCase{"ClearlyNearerAhead", {0.5f, 0.5f, 0}, {0, -1, 0}, true},
        SlotCase{"ClearlyNearerBehindEvenFlyingAhead", {-0.5f, 0.5f, 0}, {1, -0.2f, 0}, false},
        // Slightly nearer one slot, but flying clearly at the other.
        SlotCase{"SlightlyNearerAheadAlignedBehind", {0.1f, 0.5f, 0}, {-1.1f, -0.5f, 0}, false},
        SlotCase{"SlightlyNearerBehindAlignedAhead", {-0.1f, 0.5f, 0}, {1.1f, -0.5f, 0}, true},
        // Slightly nearer and no clear alignment: the nearer slot.
        SlotCase{"SlightlyNearerAhead", {0.1f, 0.5f, 0}, {0, -1, 0}, true},
        SlotCase{"SlightlyNearerBehind", {-0.1f, 0.5f, 0}, {0, -1, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- insertion --------------------------------------------------------------------------------

TEST_F(Impact, ShotFlyingAtTheSlotAheadOfTheHeadBecomesTheHeadAndTakesItsSpeed) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  Sphere* head = shots.Ball(0);
  // A little nearer the slot behind, flying at the slot ahead.
  const Vec3 offset{-0.05f, 0.5f, 0};
  const Vec3 toAhead = Vec3{0.52f, 0, 0} - offset;
  Sphere* shot = shots.Shoot(*head, Type::Sphere5, offset, toAhead);
  shots.play.Step(1);
  EXPECT_EQ(shot->status, Status::Joining);
  EXPECT_EQ(shot->jointFollower.Get(), head);
  EXPECT_FALSE(shot->jointLeader);
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Joining}));
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "5 1 2 3 4 5 P");
  EXPECT_TRUE(shot->isHeader());
  EXPECT_EQ(shot->speed, 0.5f);
  shots.play.Step(1);  // the balls are placed from their leaders in the next step
  EXPECT_NEAR(Sphere::GetDistance(*head, *shot), 0.52f, 1e-4);
}

TEST_F(Impact, ShotFlyingAtTheSlotBehindGoesThereThoughTheOtherIsSlightlyNearer) {
  // Parked rolling: once every wave has come, a chain stopped at the end of the path rolls on.
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  Sphere* target = shots.Ball(2);
  const Vec3 offset{0.05f, 0.5f, 0};
  shots.Shoot(*target, Type::Sphere5, offset, Vec3{-0.52f, 0, 0} - offset);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "1 2 3 5 4 5 P");
  // The segment ahead was pushed aside and is back at its speed; the gap is exactly a ball.
  EXPECT_EQ(shots.Ball(0)->speed, 0.5f);
  shots.play.Step(1);
  EXPECT_NEAR(Sphere::GetDistance(*shots.Ball(4), *target), 1.04f, 1e-4);
}

TEST_F(Impact, PushedSegmentHurriesWhileTheSlotOpensThenRollsOnAsBefore) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  Sphere* head = shots.Ball(0);
  Sphere* behind = shots.Ball(3);
  Sphere* shot = shots.Shoot(*shots.Ball(2), Type::Sphere5, BEHIND);
  shots.play.Step(1);
  EXPECT_EQ(head->speed, 0.5f + Sphere::PUSH_SPEED);
  EXPECT_TRUE(head->pushing);
  EXPECT_TRUE(behind->isHeader());  // cut off from the part ahead
  EXPECT_EQ(behind->speed, 0.5f);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shot->leader(), shots.Ball(2));
  EXPECT_EQ(behind->leader(), shot);
  EXPECT_FALSE(head->pushing);
  EXPECT_EQ(head->speed, 0.5f);
}

// Shots joining behind the last ball of the path, close to its start, while a wave is still to
// come: the fixture's "1 2 3" without its closing pusher, head parked on a way point.
struct EntranceCase {
  const char* name;
  int headWaypoint;  // 6: the last ball 0.08 from the start, 8: 0.45
  float speed;
  const char* chain;  // after the shot
};

class ShotAtTheEntrance : public Impact, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(ShotAtTheEntrance, LeavesTheSegmentRollingAtItsSpeed) {
  const EntranceCase c = GetParam();
  ASSERT_TRUE(shots.StartAfterSpawning("impact_entrance.json", 4, c.speed, c.headWaypoint));
  shots.path->spheres.back()->MyDestroy();  // the closing pusher
  ASSERT_EQ(shots.Chain(), "1 2 3");
  Sphere* head = shots.Ball(0);
  shots.Shoot(*shots.Ball(2), Type::Sphere5, BEHIND);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), c.chain);
  EXPECT_FALSE(head->pushing);
  EXPECT_EQ(head->speed, c.speed);
  // Nothing else will move a frozen segment while the next wave waits for room at the start.
  const float x = head->gameObject()->Position().x;
  shots.StepSeconds(1);
  EXPECT_NEAR(head->gameObject()->Position().x - x, c.speed, 0.02f);
  EXPECT_EQ(shots.path->spheres.back()->speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotAtTheEntrance,
                         ::testing::Values(
                             // No room for the slot behind a ball at the very start: the shot goes.
                             EntranceCase{"NoSlotRolling", 6, 0.5f, "1 2 3"},
                             EntranceCase{"SlotRolling", 8, 0.5f, "1 2 3 5"},
                             EntranceCase{"SlotStopped", 8, 0, "1 2 3 5"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Impact, ShotJoiningBehindTheLastBallFinishesWhenTheWaveSpawnsBehindIt) {
  ASSERT_TRUE(shots.StartAfterSpawning("impact_entrance.json", 4, 0.5f, 12));
  shots.path->spheres.back()->MyDestroy();  // the closing pusher
  Sphere* shot = shots.Shoot(*shots.Ball(2), Type::Sphere5, BEHIND);
  ASSERT_TRUE(shots.play.StepUntil([&] { return shot->status == Sphere::Status::Joining; }, 5));
  // The wave's next ball enters as the last ball's follower while the shot still slides in:
  // the shot must not wait for a slot measured from a ball that is placed from the shot.
  Sphere* entering = shots.path->Spawn(false, Type::Sphere4);
  ASSERT_EQ(entering->leader(), shot);
  ASSERT_TRUE(shots.play.StepUntil([&] { return shot->status == Sphere::Status::Moving; }, 10));
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "1 2 3 5 4");
  EXPECT_EQ(shot->leader(), shots.Ball(2));
  EXPECT_EQ(entering->leader(), shot);
}

TEST_F(Impact, ShotAheadOfAHeadReplacingAPusherJoinsOnceItTouchesTheWaveAhead) {
  ASSERT_TRUE(shots.Start("impact_pusher.json", 0.5f));
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  // The wave behind, still entering faster than the one ahead, reaches the pusher and drives
  // on to take its place; the shot lands in the place the pusher leaves.
  shots.PlaceBehind(*rearHead, *pusher, 0.3f, 1.0f);
  rearHead->BeginReplacingPusher(pusher);
  ASSERT_TRUE(rearHead->replacingPusher);
  Sphere* shot = shots.Shoot(*rearHead, Type::Sphere3, AHEAD);
  shots.play.Step(1);
  ASSERT_EQ(shot->jointFollower.Get(), rearHead);
  ASSERT_FALSE(shot->jointLeader);

  // Touching the wave ahead, the shot stands between the two: the replacement has reached
  // it, so the slot opens instead of the wave behind running through the one ahead.
  ASSERT_TRUE(shots.play.StepUntil([&] { return bool(shot->jointLeader); }, 60 * 2));
  EXPECT_FALSE(rearHead->replacingPusher);
  ASSERT_TRUE(shots.play.StepUntil([&] { return shot->status == Sphere::Status::Moving; }, 30));
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "4 4 3 1 2 P");
  EXPECT_EQ(shots.Ball(0)->speed, 1.0f);
}

// The wave behind touches the pusher in the same contact step as a shot lands behind its head:
// the balls behind the slot have not yet taken the replacement's speed when they are cut off,
// and the replacement must still end at the wave's own speed, never below zero.
TEST_F(Impact, ShotBehindAHeadThatBeganAReplacementThisStepKeepsTheChainRollingForward) {
  ASSERT_TRUE(shots.Start("impact_pusher.json", 0.5f));
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  shots.PlaceBehind(*rearHead, *pusher, 0.3f, 1.0f);
  rearHead->BeginReplacingPusher(pusher);
  shots.Shoot(*rearHead, Type::Sphere3, BEHIND);
  for (int frame = 0; frame < 60 * 3; ++frame) {
    shots.play.Step(1);
    for (const Sphere* ball : shots.path->spheres) {
      ASSERT_GE(ball->speed, 0) << "frame " << frame << " in " << shots.Chain();
    }
  }
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "4 4 1 3 2 P");
  EXPECT_FLOAT_EQ(shots.Ball(0)->speed, 1.0f);
}

TEST_F(Impact, ShotTouchingAnIcedBallBreaksALayerAndIsStillInserted) {
  ASSERT_TRUE(shots.Start("impact_ice.json"));
  shots.Shoot(*shots.Ball(1), Type::Sphere1, BEHIND);
  shots.play.Step(1);
  EXPECT_EQ(shots.Ball(1)->iceLayer, 1);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "4 2i1 1 3 P");
}

TEST_F(Impact, ShotThroughAPusherLandingAtTheFrontOfTheNextWaveStartsAReplacement) {
  ASSERT_TRUE(shots.Start("impact_pusher.json"));
  ASSERT_EQ(shots.Chain(), "4 4 P | 1 2 P");
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  shots.PlaceBehind(*rearHead, *pusher, 1.0f, 0);
  // Halfway between the pusher and the head behind it, touching both.
  const Vec3 between =
      (pusher->gameObject()->Position() + rearHead->gameObject()->Position()) * 0.5f;
  Sphere* shot = shots.Shoot(*pusher, Type::Sphere5,
                             between - pusher->gameObject()->Position() + Vec3{0, 0.15f, 0});
  shots.play.Step(1);
  EXPECT_EQ(shot->status, Status::Joining);
  EXPECT_EQ(shot->touchedPusher.Get(), pusher);
  EXPECT_TRUE(shot->pendingReplacingPusher);

  ASSERT_TRUE(shots.play.StepUntil([&] { return GameState::IsReplacingPusher(); }, 30));
  EXPECT_EQ(pusher->status, Status::Destroyed);  // bursting away, out of the chain
  EXPECT_TRUE(shot->replacingPusher);
  EXPECT_EQ(shot->speed, Sphere::REPLACE_SPEED);
  // It drives into the wave ahead and the replacement ends there, back at its own speed.
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "4 4 5 1 2 P");
  EXPECT_FALSE(shot->replacingPusher);
  EXPECT_EQ(shots.Ball(0)->speed, 0);
}

TEST_F(Impact, ShotThroughAPusherThatJoinsBesideALeaderReplacesNothingWhenItGoes) {
  ASSERT_TRUE(shots.Start("impact_pusher.json"));
  Sphere* pusher = shots.Ball(2);
  Sphere* rearHead = shots.Ball(3);
  shots.PlaceBehind(*rearHead, *pusher, 1.0f, 0);
  const Vec3 between =
      (pusher->gameObject()->Position() + rearHead->gameObject()->Position()) * 0.5f;
  Sphere* shot = shots.Shoot(*pusher, Type::Sphere5,
                             between - pusher->gameObject()->Position() + Vec3{0, 0.15f, 0});
  shots.play.Step(1);
  ASSERT_TRUE(shot->pendingReplacingPusher);
  // While it slides in, the pusher goes and the wave ahead touches it: it joins behind that
  // wave's last ball and there is no pusher left for it to replace.
  pusher->MyDestroy();
  Sphere* frontTail = shots.Ball(1);
  shot->OnTriggerEnter(*frontTail->gameObject());
  ASSERT_EQ(shot->jointLeader.Get(), frontTail);
  ASSERT_TRUE(shots.Settle());
  ASSERT_EQ(shots.Chain(), "4 4 5 1 2 P");
  EXPECT_FALSE(shot->pendingReplacingPusher);

  // Leaving later, it hands the balls behind its own speed, not one lowered by a replacement.
  const float chainSpeed = shot->speed;
  shot->MyDestroy();
  EXPECT_EQ(rearHead->speed, chainSpeed);
}

// Under the backward effect the part ahead of the slot rolls toward the start: it opens the
// slot by slowing down, never by running back through the part behind.
TEST_F(Impact, ShotJoiningWhileTheChainRollsBackKeepsTheBallsInOrder) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  GameState::BeginBackwarding();
  shots.play.Step(10);
  Sphere* head = shots.Ball(0);
  ASSERT_EQ(head->direction(), -1);
  shots.Shoot(*shots.Ball(2), Type::Sphere4, AHEAD);
  for (int frame = 0; frame < 30; ++frame) {
    shots.play.Step(1);
    for (const Sphere* ball : shots.path->spheres) {
      ASSERT_GE(ball->speed, 0) << "frame " << frame;
    }
  }
  EXPECT_EQ(shots.Chain(), "1 2 4 3 4 5 P");
  for (std::size_t i = 1; i < shots.path->spheres.size(); ++i) {
    EXPECT_LT(shots.Ball(i)->gameObject()->Position().x,
              shots.Ball(i - 1)->gameObject()->Position().x)
        << "ball " << i;
  }
  GameState::EndBackwarding();
  for (Sphere* ball : shots.path->spheres) {
    if (ball->isBackwarding) {
      ball->EndBackwarding();
    }
  }
}

// Near the start of the path, under the backward effect, a shot slotting in between the last
// balls finds no slot on the path and goes. The two parts its push cut apart close up again:
// left apart while touching, they would never meet, and the part behind would one day roll
// through the part ahead.
TEST_F(Impact, ShotFindingNoSlotNearThePathStartLeavesTheChainWhole) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f, 16));
  GameState::BeginBackwarding();
  shots.play.Step(2);
  ASSERT_EQ(shots.Ball(4)->direction(), -1);
  const Ref<Sphere> shot(shots.Shoot(*shots.Ball(4), Type::Sphere4, BEHIND));
  ASSERT_TRUE(shots.play.StepUntil([&] { return !shot; }, 30));
  EXPECT_EQ(shots.Chain(), "1 2 3 4 5 P");
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Backwarding}));
  shots.path->EndBackwarding();
  GameState::EndBackwarding();
}

TEST_F(Impact, GapCheckDuringASlideLeavesThePushedSegmentToTheJoin) {
  ASSERT_TRUE(shots.Start("impact_plain.json", 0.5f));
  Sphere* head = shots.Ball(0);
  shots.Shoot(*shots.Ball(2), Type::Sphere5, BEHIND);
  shots.play.Step(1);
  ASSERT_TRUE(head->pushing);
  // Something elsewhere on the path looks at every gap while the shot slides in: the slot is
  // no gap to stop at, so the pushed segment is neither stopped nor left with a push to undo.
  shots.path->ArrangeSpheres(false);
  EXPECT_EQ(head->speed, 0.5f + Sphere::PUSH_SPEED);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "1 2 3 5 4 5 P");
  EXPECT_FALSE(head->pushing);
  EXPECT_EQ(head->speed, 0.5f);
}

// ---- special shots ----------------------------------------------------------------------------

TEST_F(Impact, ColorShotRecolorsTwoEitherSideButNotObstaclesAndMatchesNothing) {
  ASSERT_TRUE(shots.Start("impact_colour.json"));
  // 4 M 2 u 3 5 1
  const Ref<Sphere> shot(shots.Shoot(*shots.Ball(3), Type::Color));
  shot->colorIndex = int(Type::Sphere5);
  shots.play.Step(1);
  EXPECT_FALSE(shot);
  EXPECT_EQ(shots.Chain(), "4 5 5 u 5 5 1 P");
  EXPECT_TRUE(shots.score.added.empty());
  EXPECT_EQ(GameState::states, NORMAL_ONLY);
  // The recoloured multicolour ball is listed as one no more, and the registry follows.
  EXPECT_TRUE(shots.path->listMultiColors.empty());
  int fives = 0;
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    fives += entry.type == Type::Sphere5 ? entry.number : 0;
  }
  EXPECT_EQ(fives, 4);
}

TEST_F(Impact, BombBlowsUpTwoEitherSideOnTheNextTick) {
  ASSERT_TRUE(shots.Start("impact_bomb.json"));
  // 4 1 2 3 5 1 2
  shots.Shoot(*shots.Ball(3), Type::Bomb);
  shots.play.Step(1);
  EXPECT_EQ(shots.Chain(), "4 1* 2* 3* 5* 1* 2 P");
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Flying}));
  shots.play.Step(1);
  EXPECT_EQ(shots.score.added, std::vector<int>{390});
  EXPECT_EQ(shots.Chain(), "4 | 2 P");
  EXPECT_EQ(GameState::states, NORMAL_ONLY);
}

TEST_F(Impact, BombBesideAHiddenFrontBallExplodesNothingAndTheMarksStay) {
  ASSERT_TRUE(shots.Start("impact_bomb_hidden.json"));
  shots.Shoot(*shots.Ball(3), Type::Bomb);
  shots.play.Step(2);
  EXPECT_TRUE(shots.score.added.empty());
  EXPECT_EQ(shots.Chain(), "4 h* 2* 3* 5* 1* 2 P");
}

// A bomb landing on a stone blows up the balls around it, the stone with them; a stone it
// did not reach stays, even right beside the blast.
struct BombOnStoneCase {
  const char* name;
  int target;
  const char* after;
  int score;
};

void PrintTo(const BombOnStoneCase& c, std::ostream* os) {
  *os << c.name;
}

class BombOnAStone : public Impact, public ::testing::WithParamInterface<BombOnStoneCase> {};

TEST_P(BombOnAStone, BlowsUpTheBallsAroundItAndTheStone) {
  const BombOnStoneCase c = GetParam();
  ASSERT_TRUE(shots.Start("impact_bomb_stones.json"));
  // u u 1 2 u 3 5 u 1
  shots.Shoot(*shots.Ball(std::size_t(c.target)), Type::Bomb);
  shots.play.Step(2);
  EXPECT_EQ(shots.Chain(), c.after);
  EXPECT_EQ(shots.score.added, std::vector<int>{c.score});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombOnAStone,
    ::testing::Values(BombOnStoneCase{"AmongBalls", 4, "u u | u 1 P", 390},
                      // Stones, and the one ball the blast reaches behind them.
                      BombOnStoneCase{"AtTheFront", 0, "2 u 3 5 u 1 P", 156}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Impact, ShotBreaksAnObstacleAndBothGo) {
  ASSERT_TRUE(shots.Start("impact_obstacle.json"));
  // 4 1 u 2 3
  const Ref<Sphere> obstacle(shots.Ball(2));
  const Ref<Sphere> shot(shots.Shoot(*obstacle, Type::Sphere5));
  shots.play.Step(1);
  EXPECT_FALSE(shot);
  EXPECT_FALSE(obstacle);
  EXPECT_EQ(shots.Chain(), "4 1 | 2 3 P");
  EXPECT_EQ(shots.Ball(0)->speed, 0);
  EXPECT_TRUE(shots.score.added.empty());
}

TEST_F(Impact, ColorShotLandingWhileABallJoinsLeavesItsSlotOpening) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  // 1 2 3 4 5: a one slides in behind the four, which is cut off from the five meanwhile.
  shots.Shoot(*shots.Ball(3), Type::Sphere1, BEHIND);
  shots.play.Step(1);
  ASSERT_EQ(shots.Ball(4)->status, Status::Joining);
  Sphere* paint = shots.Shoot(*shots.Ball(0), Type::Color);
  paint->colorIndex = int(Type::Sphere3);
  shots.play.Step(1);
  // The ball sliding in is no gap to close: the pushed part is neither stopped nor rolled back.
  EXPECT_GT(shots.Ball(0)->speed, 0);
  EXPECT_EQ(shots.Ball(0)->direction(), 1);
  ASSERT_TRUE(shots.Settle());
  EXPECT_EQ(shots.Chain(), "3 3 3 4 1 5 P");
}

// ---- hazards and pick-ups -----------------------------------------------------------------------

TEST_F(Impact, HazardsCoverOrdinaryBallsUpToTheirLimits) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  Sphere* ball = shots.Ball(1);
  auto hazard = [&](const char* tag) {
    GameObject* obj = world().CreateObject(tag);
    obj->tag = tag;
    ball->OnTriggerEnter(*obj);
    return Ref<GameObject>(obj);
  };
  const Ref<GameObject> fire = hazard("Boss3Fire");
  EXPECT_EQ(ball->protectLayer, 1);
  ASSERT_TRUE(ball->protectCover);
  hazard("Boss3Fire");
  EXPECT_EQ(ball->protectLayer, 2);
  hazard("Boss3Fire");  // two layers is the most fire gives
  EXPECT_EQ(ball->protectLayer, 2);
  hazard("IceFire");  // ice only on unprotected balls
  EXPECT_EQ(ball->iceLayer, 0);
  shots.StepSeconds(0.1f);
  EXPECT_FALSE(fire);  // a fire ball that struck goes

  Sphere* other = shots.Ball(2);
  ball = other;
  for (int layers = 1; layers <= 3; ++layers) {
    hazard("IceFire");
    EXPECT_EQ(other->iceLayer, layers);
  }
  hazard("IceFire");
  EXPECT_EQ(other->iceLayer, 3);
  ball = shots.Ball(5);  // the pusher
  hazard("IceFire");
  EXPECT_EQ(ball->iceLayer, 0);
}

TEST_F(Impact, ThunderFreezesTheFifteenthToTheThirtiethStrikeOfEveryThirty) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  GameObject* thunder = world().CreateObject("thunder");
  thunder->tag = "thunder";
  Sphere::soluongbang = 0;
  std::vector<int> frozeAt;
  for (int strike = 1; strike <= 45; ++strike) {
    Sphere* ball = shots.Ball(0);
    ball->OnTriggerEnter(*thunder);
    if (ball->iceLayer > 0) {
      frozeAt.push_back(strike);
      ball->BreakIce();  // free again for the next strike
    }
  }
  std::vector<int> expected;
  for (int strike = 15; strike <= 30; ++strike) {
    expected.push_back(strike);
  }
  expected.push_back(45);
  EXPECT_EQ(frozeAt, expected);
  EXPECT_EQ(Sphere::soluongbang, 15);
}

TEST_F(Impact, ShotTouchingAPickUpEndsItsFlightAndBursts) {
  ASSERT_TRUE(shots.Start("impact_plain.json"));
  GameObject* item = world().CreateObject("Item");
  item->tag = "Item";
  Sphere* shot = shots.Shoot(*shots.Ball(0), Type::Sphere1, {0, 3, 0});
  shots.play.Step(1);
  ASSERT_TRUE(shot->shadow);
  shot->OnTriggerEnter(*item);
  EXPECT_EQ(shot->status, Status::Destroyed);
  EXPECT_FALSE(shot->shadow);
  EXPECT_EQ(GameState::states, NORMAL_ONLY);
  // A ball rolling in a chain ignores pick-ups.
  shots.Ball(0)->OnTriggerEnter(*item);
  EXPECT_EQ(shots.Ball(0)->status, Status::Moving);
}

// ---- through the cannon -----------------------------------------------------------------------

class ThroughTheCannon : public Impact {
 protected:
  // Starts a fixture and seats a current and a next ball of given kinds.
  void StartWith(const char* fixture, Type current, Type next) {
    ASSERT_TRUE(shots.Start(fixture));
    cannon = BallShooter::instance.Get();
    ASSERT_NE(cannon, nullptr);
    Seat(0, current);
    Seat(1, next);
  }
  void Press(const Vec3& at) {
    const Vec3 screen = world().WorldToScreen(at);
    world().input.PointerDown(screen.x, screen.y);
  }
  void Release() {
    const Vec3 screen = world().input.PointerScreen();
    world().input.PointerUp(screen.x, screen.y);
  }
  // Seats a ball of a kind, as the cannon's own refill would.
  void Seat(int seat, Type kind) {
    Slot& slot = cannon->slots[seat];
    if (Sphere* old = slot.sphere.Get()) {
      world().DestroyImmediate(old->gameObject());
    }
    Sphere* ball = SphereController::Spawn(kind);
    ball->gameObject()->SetPosition(slot.transform->Position());
    ball->gameObject()->SetParent(&cannon->Root(), true);
    ball->status = Status::Preparing;
    slot.sphere.Reset(ball);
  }
  Vec3 At(std::size_t ball) const { return shots.Ball(ball)->gameObject()->Position(); }

  BallShooter* cannon = nullptr;
};

TEST_F(ThroughTheCannon, HeldTouchFiresAgainOnlyOnceTheStackIsNormal) {
  StartWith("impact_plain.json", Type::Sphere1, Type::Sphere5);
  Press(At(2));
  shots.play.Step(1);
  Sphere* first = cannon->flyingBall.Get();
  ASSERT_NE(first, nullptr);
  int busyFrames = 0;
  bool wasNormal = false;
  while (cannon->flyingBall == first && busyFrames < 300) {
    wasNormal = GameState::IsNormal();
    busyFrames += wasNormal ? 0 : 1;
    shots.play.Step(1);
  }
  ASSERT_NE(cannon->flyingBall.Get(), first);
  EXPECT_TRUE(wasNormal);     // the second shot waited for the first to settle
  EXPECT_GT(busyFrames, 30);  // flying over six units, then joining
  EXPECT_EQ(first->status, Status::Moving);
  EXPECT_EQ(first->controller.Get(), shots.path);
  Release();
}

TEST_F(ThroughTheCannon, PressOnTheCannonSwapsAndFiresNothing) {
  StartWith("impact_plain.json", Type::Sphere1, Type::Sphere5);
  Sphere* current = cannon->slots[0].sphere.Get();
  Press(cannon->Root().Position());
  shots.StepSeconds(0.5f);
  EXPECT_EQ(cannon->slots[1].sphere.Get(), current);
  EXPECT_EQ(cannon->flyingBall.Get(), nullptr);
  EXPECT_EQ(shots.Chain(), "1 2 3 4 5 P");
  Release();
}

TEST_F(ThroughTheCannon, BoosterPowerUpLeavesTheFlightOfAShotUnderWay) {
  StartWith("impact_plain.json", Type::Sphere1, Type::Sphere5);
  cannon->Shoot(At(2));
  ASSERT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Flying}));
  // An exploded chain ball carried a bomb booster: no shot collected it.
  cannon->CreateBomb();
  shots.play.Step(2);
  EXPECT_EQ(cannon->slots[0].sphere->type, Type::Bomb);
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Flying}));
}

TEST_F(ThroughTheCannon, ExplosionRefreshesColorsGoneFromTheBoardAndKeepsSpecialBalls) {
  // 3 2 2 4: the twos go, and so does the cannon's two; its bomb stays.
  StartWith("match_three.json", Type::Sphere2, Type::Bomb);
  shots.Shoot(*shots.Ball(1), Type::Sphere2, BEHIND);
  ASSERT_TRUE(shots.play.StepUntil([&] { return !shots.score.added.empty(); }, 60));
  shots.play.Step(1);
  EXPECT_EQ(cannon->slots[1].sphere->type, Type::Bomb);
  const Type current = cannon->slots[0].sphere->type;
  EXPECT_TRUE(current == Type::Sphere3 || current == Type::Sphere4) << ToString(current);
}

}  // namespace
