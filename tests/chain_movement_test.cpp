/*
 * Plays levels in a harness and checks how chains of balls move along a path: their spacing, entry
 * speed, rolling back, pausing, joining, spinning and falling into the hole at the end. A path
 * keeps its balls in order from the head backwards, and a ball is linked to the leader in front
 * and the follower behind, so a change to the head has to reach the rest. Most tests place a
 * ready-made chain at a way point, set a state or field by hand and step frames at 60 a second.
 * The pause effect and the spin switch are static, and the tests that set them also put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chain/CoverLook.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Pusher.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/Trace.h"
#include "session/MainController.h"
#include "support/PlayHarness.h"

namespace {

using Type = SphereType;
using Status = SphereStatus;

// Copies the positions in chain order, so that a later call can be compared with it after the
// balls have moved.
std::vector<Vec3> Positions(const SphereController& path) {
  std::vector<Vec3> out;
  for (const Sphere* ball : path.spheres) {
    out.push_back(ball->gameObject()->Position());
  }
  return out;
}

// Path set ChainLine: way points along y = 0 from x = -20 + 40/215 to 20.
class OnALine : public ::testing::Test {
 protected:
  // A level that fails to load stops the test here and prints the harness's own error. The path
  // belongs to the level in play and is valid for as long as the harness lives.
  void SetUp() override {
    ASSERT_TRUE(play.LaunchAndSetUp("chain_manual_line.json")) << play.error;
    path = play.Path(0);
  }
  float X(const Sphere* ball) const { return ball->gameObject()->Position().x; }

  PlayHarness play;
  SphereController* path = nullptr;
};

TEST(ChainMovement, LinkedBallsStaySpacedAlongACurvedPath) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("chain_curve.json")) << play.error;
  SphereController* path = play.Path(0);
  // The second argument limits the wait, here to 1800 frames or 30 s, so a chain that never
  // completes fails the test instead of hanging it.
  ASSERT_TRUE(play.StepUntil([&] { return path->completeSpawning; }, 60 * 30));
  play.Step(120);
  ASSERT_EQ(path->spheres.size(), 13u);
  // Starts at 1 because the ball at index 0 is the head and has no leader; the leader of ball i is
  // the one at i - 1.
  for (std::size_t i = 1; i < path->spheres.size(); ++i) {
    const Sphere& follower = *path->spheres[i];
    const Sphere& leader = *path->spheres[i - 1];
    ASSERT_EQ(follower.leader(), &leader);
    // Measured along the path, not through the air; the straight distance is checked separately
    // below.
    EXPECT_NEAR(Sphere::GetDistance(follower, leader), 0.52f, 1e-3) << i;
    // On a bend the straight line between them is a little shorter.
    const float chord =
        Distance(follower.gameObject()->Position(), leader.gameObject()->Position());
    EXPECT_LT(chord, 0.5201f) << i;
    EXPECT_GT(chord, 0.51f) << i;
  }
}

TEST(ChainMovement, EntrySlowDownReachesTheDefaultSpeedExactlyAtItsEnd) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("chain_random5.json")) << play.error;
  SphereController* path = play.Path(0);
  ASSERT_TRUE(play.StepUntil([&] { return path->ballSpawned > 0; }, 60 * 10));
  Sphere* head = path->spheres.front();
  const float end = path->endSlowDownTime;
  EXPECT_FLOAT_EQ(end - play.world.Time(), 7);  // one path, fewer than 10 balls

  std::vector<float> speeds;
  // The time is a sum of float steps and may land a hair beside the end, so the loop stops within
  // 0.0001 s of it. The last speed recorded is then the one of the frame that reaches the end.
  while (play.world.Time() < end - 1e-4f) {
    play.Step(1);
    speeds.push_back(head->speed);
  }
  // Entered at 4, eased linearly, and at the end exactly the default.
  EXPECT_FLOAT_EQ(speeds.front(), 4);
  // Compared exactly, because the pause and backward effects tested below pick out heads at the
  // default speed.
  EXPECT_EQ(speeds.back(), 0.5f);
  EXPECT_FALSE(head->tweeningTo);
  EXPECT_GT(speeds[speeds.size() - 2], 0.5f);
  const float stepDown = speeds[1] - speeds[2];
  // Seven seconds are 420 frames, and 420 samples have 419 gaps between them. The fall from 4 to
  // 0.5 is therefore 3.5 / 419, about 0.00835 a frame.
  EXPECT_NEAR(stepDown, 3.5f / (7 * 60 - 1), 1e-5);
  for (std::size_t i = 2; i < speeds.size(); ++i) {
    ASSERT_NEAR(speeds[i - 1] - speeds[i], stepDown, 2e-5) << i;
  }
  play.Step(1);
  EXPECT_EQ(head->speed, 0.5f);
}

TEST(ChainMovement, HeadPassingSeveralShortSegmentsEndsOnTheRightOne) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("chain_manual_short.json")) << play.error;
  SphereController* path = play.Path(0);
  // ChainShort: 25 way points 0.08 apart along x, way point i at 0.08 (i + 1).
  const std::vector<Vec3>& w = path->waypoints();
  ASSERT_EQ(w.size(), 25u);
  // One ball with speed 0 at way point 2, so that nothing but the direct call below moves it.
  Sphere* head = play.PlaceChain(*path, 2, 1, 0);

  // A step of 0.37 from way point 2 passes way points 3 to 6.
  ASSERT_TRUE(head->UpdateLeaderPosition(0.37f * 60));
  // The call takes a speed and covers a sixtieth of it, hence the factor 60. From x = 0.24 the
  // ball reaches 0.61, between way point 6 at 0.56 and way point 7 at 0.64, so 6 is the last one
  // passed and 7 the one ahead.
  EXPECT_EQ(head->pathIndex, 6);
  EXPECT_NEAR(head->gameObject()->Position().x, w[2].x + 0.37f, 1e-5);
  EXPECT_EQ(head->destination(), w[7]);
}

TEST_F(OnALine, HeadInTheHoleIsDestroyedAndItsFollowerCarriesOn) {
  // The path-trace marker runs the path first and is no ball in the hole.
  ASSERT_TRUE(play.StepUntil([&] { return play.world.FindObjectOfType<Trace>() != nullptr; }, 60));
  // The chain placed below stands for the level's last wave: the spawner stops before the
  // fixture's own wave and its spawning counts as complete.
  path->StopAllRoutines();
  path->completeSpawning = true;
  // The marker has to be gone before the count is read; a zero read earlier would not show that
  // its arrival goes uncounted.
  ASSERT_TRUE(play.StepUntil([&] { return !play.world.FindObjectOfType<Trace>(); }, 60 * 5));
  MainController& session = *MainController::instance;
  EXPECT_EQ(session.numBallFallHoles, 0);

  Sphere* head = play.PlaceChain(*path, 205, 3, 3);
  // Fetched while the head still exists, as the link cannot be followed once the head is
  // destroyed.
  Sphere* second = head->follower();
  ASSERT_TRUE(play.StepUntil([&] { return session.numBallFallHoles == 1; }, 60 * 3));
  EXPECT_EQ(path->spheres.size(), 2u);
  EXPECT_EQ(path->spheres.front(), second);
  EXPECT_TRUE(second->isHeader());
  EXPECT_EQ(second->speed, 3);  // takes on the head's motion

  const float before = X(second);
  play.Step(2);
  EXPECT_GT(X(second), before);
  ASSERT_TRUE(play.StepUntil([&] { return path->spheres.empty(); }, 60 * 3));
  EXPECT_EQ(session.numBallFallHoles, 3);
  // Every wave had come, but the hole emptied the path: not cleared, and the level is lost.
  EXPECT_EQ(session.numCompletePaths, 0);
  EXPECT_EQ(session.status, MainController::Status::Completed);
  EXPECT_FALSE(session.isWin);
}

TEST_F(OnALine, PusherInTheHoleIsNotCounted) {
  Sphere* pusher = path->Spawn(true, Type::Pusher);
  play.Step(1);
  // The index and the position are moved together. With the position alone changed, the pusher
  // would still be heading for a way point near the start.
  pusher->pathIndex = 212;
  pusher->gameObject()->SetPosition(path->waypoints()[212]);
  pusher->SetSpeedAtOnce(3);
  bool fell = false;
  const Subscription falling =
      pusher->onDestroyed.Subscribe([&fell](Sphere* gone) { fell = gone->isFallingHole; });
  ASSERT_TRUE(play.StepUntil([&] { return path->spheres.empty(); }, 60));
  EXPECT_TRUE(fell);
  EXPECT_EQ(MainController::instance->numBallFallHoles, 0);
  EXPECT_TRUE(path->listPushers.empty());
}

TEST_F(OnALine, BackwardEffectRollsDefaultSpeedHeadsBack) {
  struct Case {
    float speed;
    bool rollsBack;
  };
  // A head at the default speed of 0.5 is caught by the effect; one at 3, still rushing in,
  // carries on forward.
  for (const Case c : {Case{0.5f, true}, Case{3, false}}) {
    Sphere* head = play.PlaceChain(*path, 120, 4, c.speed);
    GameState::BeginBackwarding();
    const float start = X(head);
    play.Step(30);
    if (c.rollsBack) {
      EXPECT_TRUE(head->isBackwarding);
      EXPECT_EQ(head->direction(), -1);
      EXPECT_EQ(head->speed, Sphere::BACKWARD_SPEED);
      // At 2.5 units a second, 30 frames take the head back 1.25 units. The tolerance leaves room
      // for the frame in which it turns.
      EXPECT_NEAR(X(head), start - 30 * 2.5f / 60, 0.02f);
    } else {
      EXPECT_FALSE(head->isBackwarding);
      EXPECT_GT(X(head), start);
    }
    // Followers stay 0.52 behind, toward the start, and share the direction.
    for (Sphere* ball = head->follower(); ball; ball = ball->follower()) {
      EXPECT_EQ(ball->direction(), head->direction());
      EXPECT_NEAR(X(ball->leader()) - X(ball), 0.52f, 1e-4);
    }
    // This ends the global state and does not turn the chain. The head is told separately, and it
    // then gets back its direction and default speed.
    GameState::EndBackwarding();
    if (c.rollsBack) {
      head->EndBackwarding();
      EXPECT_EQ(head->direction(), 1);
      EXPECT_EQ(head->speed, 0.5f);
      const float turned = X(head);
      play.Step(10);
      EXPECT_GT(X(head), turned);
    }
    // Loops over a copy, since destroying a ball takes it out of path->spheres and would disturb a
    // loop over that list.
    for (Sphere* ball : std::vector<Sphere*>(path->spheres)) {
      ball->MyDestroy();
    }
  }
}

TEST_F(OnALine, DialogPauseHoldsEveryBallButTheTrace) {
  play.PlaceChain(*path, 40, 3, 0.5f);
  ASSERT_TRUE(play.StepUntil([&] { return play.world.FindObjectOfType<Trace>(); }, 60));
  const Trace* trace = play.world.FindObjectOfType<Trace>();
  GameState::pauseGame = true;
  // One frame lets the pause reach the balls before their positions are recorded.
  play.Step(1);
  const std::vector<Vec3> held = Positions(*path);
  const float traceAt = trace->gameObject()->Position().x;
  play.Step(30);
  EXPECT_EQ(Positions(*path), held);
  EXPECT_TRUE(path->spheres.front()->isPausing);
  // The trace is exempt from the pause and covers 6 units in 30 frames at 12 units a second.
  EXPECT_NEAR(trace->gameObject()->Position().x - traceAt, 30 * 12.0f / 60, 0.05f);

  GameState::pauseGame = false;
  play.Step(2);
  EXPECT_GT(path->spheres.front()->gameObject()->Position().x, held.front().x);
}

TEST_F(OnALine, PauseEffectHoldsOnlyHeadsAtTheDefaultSpeed) {
  Sphere* slow = play.PlaceChain(*path, 150, 2, 0.5f);
  Sphere* fast = play.PlaceChain(*path, 40, 2, 2);
  // One static flag for the whole game, apart from GameState::pauseGame: it holds back the slow
  // chain but lets the chain at speed 2 roll on.
  SphereController::isPausing = true;
  const float slowAt = X(slow), fastAt = X(fast);
  play.Step(20);
  EXPECT_EQ(X(slow), slowAt);
  EXPECT_TRUE(slow->follower()->isPausing);
  EXPECT_GT(X(fast), fastAt);
  // Put back for the tests that follow. The checks above are EXPECTs, which do not leave the test
  // on failure, so this line is reached either way.
  SphereController::isPausing = false;
}

TEST_F(OnALine, RollingBallsSpinAboutTheAxisAcrossThePath) {
  auto expectNear = [](Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
  };
  Sphere* head = play.PlaceChain(*path, 100, 2, 0.5f);
  const Quat before = head->gameObject()->Rotation();
  play.Step(10);
  EXPECT_NEAR(head->rotateAxis.y, 1, 1e-5);  // rolling along +x
  // The spin of the steps is kept aside and not written to the object. Rotation() therefore stays
  // the same, while SpunRotation() gives the turn with that spin included.
  EXPECT_EQ(head->gameObject()->Rotation(), before) << "steps on one axis turned the ball";
  EXPECT_NE(head->SpunRotation(), before);
  EXPECT_NE(head->follower()->SpunRotation(), before);

  // A spin turns about its axis by its angle: the axis stays put and a point across it goes
  // round, whatever turn the ball had; the steps' spin adds up until it is applied.
  head->ApplySpin();
  head->gameObject()->SetRotation(Quat::Euler(10, 20, 30));
  const Quat start = head->gameObject()->Rotation();
  // The direction of travel (0.6, 0.8) turned a quarter counterclockwise. The same rule gives (0,
  // 1) for rolling along +x, the axis checked above.
  const Vec3 axis{-0.8f, 0.6f, 0};
  for (int i = 0; i < 3; ++i) {
    head->UpdateRotation(Vec3{0.6f, 0.8f, 0}, Sphere::PREPARING_SPIN);
  }
  // Three steps of a sixtieth of a second at a rate in degrees per second, turned into radians.
  // The sign is negative because the ball rolls forward over this axis.
  const float angle = -3 * Sphere::PREPARING_SPIN / 60 * DEG_TO_RAD;
  // Multiplying by the inverse of the starting rotation takes that out and leaves the spin's own
  // turn, so the check does not depend on the Euler angles chosen above.
  const Quat turn = head->SpunRotation() * start.Inverse();
  expectNear(turn.Rotate(axis), axis, "the axis");
  // The axis crossed with (0, 0, 1) gives (0.6, 0.8, 0), so a point on z moves within the plane of
  // z and the direction of travel: cosine along the one, sine along the other.
  expectNear(turn.Rotate({0, 0, 1}),
             Vec3{0, 0, std::cos(angle)} + Vec3{0.6f, 0.8f, 0} * std::sin(angle),
             "a point across the axis");
  head->ApplySpin();
  EXPECT_EQ(head->gameObject()->Rotation(), head->SpunRotation());
}

// Nothing but the look depends on the spin: where it is not drawn no step turns a ball (the
// pusher still faces its way), and every ball ends exactly where it ends with the spin drawn.
TEST(ChainMovement, UndrawnSpinTurnsNoBallAndChangesNoPlay) {
  struct Ball {
    Vec3 position;
    Quat look;
    bool spins;
  };
  const auto run = [](bool drawn) {
    // Set before the level starts, so that the balls live under one setting from their first
    // frame.
    Sphere::spinDrawn = drawn;
    std::vector<Ball> balls;
    {
      PlayHarness play;
      // EXPECT rather than ASSERT, because gtest's ASSERT returns without a value and this lambda
      // returns one.
      EXPECT_TRUE(play.LaunchAndSetUp("chain_curve.json")) << play.error;
      SphereController* path = play.Path(0);
      EXPECT_TRUE(play.StepUntil([&] { return path->completeSpawning; }, 60 * 30));
      play.Step(120);
      for (const Sphere* ball : path->spheres) {
        balls.push_back({ball->gameObject()->Position(), ball->SpunRotation(),
                         ball->type != Sphere::Type::Pusher});
      }
    }
    Sphere::spinDrawn = true;
    return balls;
  };
  const std::vector<Ball> drawn = run(true);
  const std::vector<Ball> undrawn = run(false);
  ASSERT_EQ(drawn.size(), undrawn.size());
  ASSERT_FALSE(drawn.empty());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Exact equality: the two runs must do the same arithmetic on positions, and a tolerance could
    // hide a spin that leaks into play.
    EXPECT_EQ(drawn[i].position, undrawn[i].position) << i;
    if (drawn[i].spins) {
      EXPECT_NE(drawn[i].look, undrawn[i].look) << i;
      // The identity rotation means that no step has turned the ball since it was made. Pushers
      // are left out, as they turn to face their way in both runs.
      EXPECT_EQ(undrawn[i].look, Quat{}) << i;
    }
  }
}

TEST_F(OnALine, BallJoiningAheadOfAHeadBecomesTheHeadAfterJoinTime) {
  Sphere* head = play.PlaceChain(*path, 100, 2, 0.5f);
  // Closed by a pusher as a wave is, so the match check after the join leaves it rolling.
  path->Spawn(false, Type::Pusher);
  play.Step(1);
  Sphere* joining = SphereController::Spawn(Type::Sphere2);
  joining->Init(path);
  // The offset (0.3, 0.4) puts the ball 0.5 units from the head and off the path, so it has a way
  // to slide.
  joining->gameObject()->SetPosition(head->gameObject()->Position() + Vec3{0.3f, 0.4f, 0});
  joining->status = Status::Joining;
  // The fields of a join are filled in by hand: who will follow, when it began, and a place at the
  // front of the list because the ball goes ahead of the old head. The global state has to be
  // Joining as well, since the end of the join takes the stack back to normal.
  joining->jointFollower = head;
  joining->beginJointTime = play.world.Time();
  path->spheres.insert(path->spheres.begin(), joining);
  GameState::BeginJoining();

  // Three frames are 0.05 s, short of the 0.06 s a join takes; the fourth brings it to about 0.067
  // s and completes it.
  play.Step(3);  // 0.05 s: still sliding
  EXPECT_EQ(joining->status, Status::Joining);
  EXPECT_TRUE(GameState::IsJoining());
  play.Step(1);  // past 0.06 s
  EXPECT_EQ(joining->status, Status::Moving);
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_TRUE(joining->isHeader());
  EXPECT_EQ(head->leader(), joining);
  // The new head takes over the old head's speed, so the chain does not stop or jump when its
  // front changes.
  EXPECT_EQ(joining->speed, 0.5f);
  play.Step(30);
  EXPECT_NEAR(Sphere::GetDistance(*head, *joining), 0.52f, 1e-4);
}

TEST_F(OnALine, PusherWheelsFollowItsSpeedAndDirection) {
  auto* pusher = static_cast<Pusher*>(path->Spawn(true, Type::Pusher));
  play.Step(2);
  ASSERT_TRUE(pusher->anim1 && pusher->anim2);
  EXPECT_FLOAT_EQ(pusher->anim1->speed, 1);            // rolling at the default speed
  EXPECT_NEAR(pusher->gameObject()->Up().x, 1, 1e-4);  // faces along the path
  // Clear of the path's start, where a segment rolling back with nothing behind turns forward.
  play.Step(30);
  pusher->SetDirection(-1);
  play.Step(1);
  // The two wheels have separate animators, and both must switch when the direction is reversed.
  EXPECT_EQ(pusher->anim1->CurrentStateName(), "backward");
  EXPECT_EQ(pusher->anim2->CurrentStateName(), "backward");
  GameState::pauseGame = true;
  play.Step(1);
  // A paused game stops the wheels through the animation's speed.
  EXPECT_EQ(pusher->anim1->speed, 0);
}

}  // namespace

namespace {

TEST_F(OnALine, ShotsFlyStraightAtTheirSpeed) {
  struct Case {
    bool slomotion;
    float speed;
  };
  for (const Case c : {Case{false, 12}, Case{true, 3.6f}}) {
    Sphere* shot = SphereController::Spawn(Type::Sphere3);
    shot->gameObject()->SetPosition({0, -6.5f, 0});
    shot->status = Status::Preparing;
    // The new ball gets a frame to start before it is aimed and fired.
    play.Step(1);
    shot->flyingDirection = {0, 1, 0};
    shot->slomotion = c.slomotion;
    shot->Fly();
    EXPECT_FALSE(GameState::IsNormal());
    play.Step(30);
    // Half a second at 12 units a second goes from -6.5 to -0.5; in slow motion, at 3.6, it ends
    // at -4.7.
    EXPECT_NEAR(shot->gameObject()->Position().y, -6.5f + 30 * c.speed / 60, 1e-3);
    EXPECT_NEAR(shot->rotateAxis.x, -1, 1e-5);  // spins by the cannon's aim, (0, 1, 0)
    ASSERT_TRUE(shot->shadow);
    EXPECT_EQ(shot->shadow->Position(), shot->gameObject()->Position() + Sphere::SHADOW_OFFSET);
    // Takes the stack back to normal, so that the second case does not begin with a flight still
    // open.
    GameState::EndFlying();
    shot->MyDestroy();
  }
}

TEST_F(OnALine, BallRemovedWithoutMyDestroyLeavesThePathLists) {
  Sphere* head = play.PlaceChain(*path, 100, 3, 0.5f);
  Sphere* middle = head->follower();
  // Held separately, because the shadow has to be checked after the ball that refers to it is
  // gone.
  const Ref<GameObject> shadow = middle->shadow;
  ASSERT_TRUE(shadow);
  play.world.Destroy(middle->gameObject());
  play.Step(1);
  ASSERT_EQ(path->spheres.size(), 2u);
  EXPECT_EQ(path->spheres[0], head);
  // Losing the middle ball cuts the chain in two: the head has no follower left, and the last ball
  // becomes a head of its own.
  EXPECT_FALSE(head->follower());
  EXPECT_TRUE(path->spheres[1]->isHeader());
  EXPECT_FALSE(shadow);
  ASSERT_EQ(SphereController::currentTypes.size(), 1u);
  // The count per colour has to follow too, from three balls to two, although MyDestroy was not
  // called.
  EXPECT_EQ(SphereController::currentTypes[0].number, 2);
  play.Step(5);  // nothing points at the removed ball any more
}

TEST(ChainQueries, PositionsInterleaveThePathsByRank) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("chain_two_paths.json")) << play.error;
  SphereController* lower = play.Path(0);
  SphereController* upper = play.Path(1);
  // Speed 0 keeps the two chains where they are put. Their paths lie at y = 0 and y = 3, so y
  // tells which path a position came from.
  play.PlaceChain(*lower, 100, 3, 0);
  play.PlaceChain(*upper, 100, 1, 0);
  EXPECT_EQ(MonoUtils::GetTotalBalls(), 4);
  const std::vector<Vec3> positions = MonoUtils::GetPositions();
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[0].y, 0);  // path 0's first
  EXPECT_EQ(positions[1].y, 3);  // path 1's first
  // The upper path has run out after its single ball, so the remaining places go to the lower
  // path's second and third.
  EXPECT_EQ(positions[2].y, 0);
  EXPECT_EQ(positions[3].y, 0);
}

TEST_F(OnALine, IceCoverIsAddedOnlyToABallWithoutIce) {
  Sphere* head = play.PlaceChain(*path, 100, 1, 0.5f);
  head->AddIceCover();
  // Fresh ice starts with three layers, and the sprite's name carries that number.
  EXPECT_EQ(head->iceLayer, 3);
  ASSERT_TRUE(head->iceCover);
  EXPECT_EQ(head->iceCover->GetComponent<CoverLook>()->sprite, "IceCover3");
  GameObject* cover = head->iceCover.Get();
  // Two layers are taken off by hand. A second call must neither refill the ice nor replace its
  // cover object.
  head->iceLayer = 1;
  head->AddIceCover();
  EXPECT_EQ(head->iceLayer, 1);
  EXPECT_EQ(head->iceCover.Get(), cover);
  play.Step(3);
  // The cover moves with its rolling ball, at a fixed offset of -0.27 in z.
  EXPECT_EQ(cover->Position(), head->gameObject()->Position() + Vec3(0, 0, -0.27f));
}

}  // namespace
