#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "observe/ShotPlanner.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "session/ShotFlight.h"
#include "support/PlayHarness.h"

namespace {

using Type = SphereType;
using Action = ShotPlan::Action;

constexpr Vec3 UP{0, 1, 0};
constexpr Vec3 CANNON{0, -6, 0};
// The test path runs straight along +x at this height, from x = -10 (its start) to 10 (the hole).
constexpr float LINE_Y = 4;
constexpr float LINE_START = -10;

// A straight path with one segment of balls, listed front (nearest the hole) first: ball i sits
// at x[i] and rolls at `speed`.
BoardPath LinePath(const std::vector<std::pair<float, Type>>& balls, float speed = 0) {
  BoardPath path;
  for (int x = -10; x <= 10; ++x) {
    path.waypoints.push_back({float(x), LINE_Y, 0});
  }
  path.Measure();
  for (std::size_t i = 0; i < balls.size(); ++i) {
    BoardBall ball;
    ball.position = {balls[i].first, LINE_Y, 0};
    ball.along = balls[i].first - LINE_START;
    ball.pathSpeed = ball.finalSpeed = speed;
    ball.type = balls[i].second;
    ball.linkedAhead = i > 0;
    path.balls.push_back(ball);
  }
  return path;
}

// A turning cannon below the path holding `current` and `next`.
Board LineBoard(const std::vector<std::pair<float, Type>>& balls, Type current,
                Type next = Type::Sphere5, float speed = 0) {
  Board board;
  board.paths.push_back(LinePath(balls, speed));
  board.cannon.root = CANNON;
  board.cannon.current = current;
  board.cannon.next = next;
  return board;
}

// A path of one still ball, for obstacles between the cannon and the line.
BoardPath Obstacle(const Vec3& at, Type type = Type::Sphere4) {
  BoardPath path;
  path.waypoints = {at - Vec3{1, 0, 0}, at + Vec3{1, 0, 0}};
  path.Measure();
  BoardBall ball;
  ball.position = at;
  ball.along = 1;
  ball.type = type;
  ball.hittable = type != Type::Pusher;
  path.balls.push_back(ball);
  return path;
}

// ---- flight lines -----------------------------------------------------------------------------

TEST(AutoPlayFlight, ALineThatPassesNearAnotherBallFirstIsRefusedAndPushersLetItThrough) {
  struct Case {
    const char* name;
    Vec3 obstacle;
    Type kind;
    bool clear;
  };
  const Case cases[] = {
      {"ball on the line", {0, 0, 0}, Type::Sphere4, false},
      {"ball grazing the line", {0.52f, 0, 0}, Type::Sphere4, false},
      {"ball within the clearance", {0.58f, 0, 0}, Type::Sphere4, false},
      {"ball well aside", {0.75f, 0, 0}, Type::Sphere4, true},
      {"pusher on the line", {0, 0, 0}, Type::Pusher, true},
      {"ball beyond the target", {0, 7, 0}, Type::Sphere4, true},
  };
  for (const Case& c : cases) {
    Board board = LineBoard({{0, Type::Sphere1}}, Type::Sphere1);
    board.paths.push_back(Obstacle(c.obstacle, c.kind));
    const ShotPlanner planner(board);
    const Vec3 start = planner.StartFor(UP, 0);
    EXPECT_EQ(planner.FlightClear(start, UP, 0, 0), c.clear) << c.name;
    // A clear line's first touch is its target.
    const ShotHit hit = planner.Cast(start, UP);
    ASSERT_EQ(hit.kind, ShotHit::Kind::Ball) << c.name;
    if (c.clear) {
      EXPECT_EQ(hit.path, 0) << c.name;
    }
  }
}

TEST(AutoPlayFlight, CastFindsTheFirstBallTheShotTouchesAndWhereItTouches) {
  const Board board = LineBoard(
      {{1.04f, Type::Sphere1}, {0.52f, Type::Sphere2}, {0, Type::Sphere3}}, Type::Sphere1);
  const ShotPlanner planner(board);
  const Vec3 start = planner.StartFor(UP, 0);
  const ShotHit hit = planner.Cast(start, UP);
  ASSERT_EQ(hit.kind, ShotHit::Kind::Ball);
  EXPECT_EQ(hit.index, 2);  // straight below it; its neighbours are touched later
  // Contacts are seen once a frame: the first frame the two circles overlap.
  const float flown = hit.shotAt.y - start.y;
  EXPECT_NEAR(flown, hit.time * 12, 1e-4f);
  EXPECT_LT(LINE_Y - hit.shotAt.y, ShotPlanner::CONTACT);
  EXPECT_GT(LINE_Y - hit.shotAt.y, ShotPlanner::CONTACT - 12.0f / 60);

  // Aimed off to the side it leaves the board untouched.
  const Vec3 away = Vec3{-1, 0.2f, 0}.Normalized();
  EXPECT_EQ(planner.Cast(planner.StartFor(away, 0), away).kind, ShotHit::Kind::None);
}

TEST(AutoPlayFlight, OfTwoBallsTouchedInOneFrameTheOneListedFirstIsTheHit) {
  // The second ball stands a little nearer along the line but farther aside, so it could be
  // touched sooner, yet both are touched in the same frame.
  Board board = LineBoard({}, Type::Sphere1);
  board.paths.clear();
  board.paths.push_back(Obstacle({0, 2, 0}));
  board.paths.push_back(Obstacle({0.3f, 1.95f, 0}));
  const ShotFlight flight(board);
  const Vec3 start = flight.StartFor(UP, 0);
  const auto first = flight.ContactTime(start, UP, 0, 0, ShotFlight::CONTACT, 10);
  const auto second = flight.ContactTime(start, UP, 1, 0, ShotFlight::CONTACT, 10);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(*first, *second);
  EXPECT_EQ(flight.Cast(start, UP).path, 0);
  std::swap(board.paths[0], board.paths[1]);
  EXPECT_EQ(ShotFlight(board).Cast(start, UP).path, 0);
}

TEST(AutoPlayFlight, ABallAtTheReachFromTheLineIsNearItAndOneJustBeyondIsFar) {
  // Far means the distance from the line, as rounded, is over the reach: the edge must fall
  // where that rounding puts it, across many distances.
  for (float aside = 0.3f; aside < 0.7f; aside += 0.0137f) {
    BoardBall ball;
    ball.position = {aside, 1, 0};
    const float distance = std::sqrt(aside * aside);
    EXPECT_FALSE(ShotFlight::FarFromLine({}, UP, ball, distance, 1)) << aside;
    EXPECT_TRUE(ShotFlight::FarFromLine({}, UP, ball, std::nextafter(distance, 0.0f), 1)) << aside;
  }
}

TEST(AutoPlayFlight, AMovingTargetIsLedByItsSpeedAndTheLedLineHitsIt) {
  const float speed = 2;
  const Board board = LineBoard({{-3, Type::Sphere1}}, Type::Sphere1, Type::Sphere5, speed);
  const ShotPlanner planner(board);
  float seconds = 0;
  const Vec3 led = planner.Lead(0, 0, &seconds);
  EXPECT_GT(seconds, 0.5f);
  EXPECT_NEAR(led.x, -3 + speed * seconds, 1e-3f);
  EXPECT_FLOAT_EQ(led.y, LINE_Y);

  const Vec3 toLed = (led - CANNON).Normalized();
  const ShotHit hit = planner.Cast(planner.StartFor(toLed, 0), toLed);
  ASSERT_EQ(hit.kind, ShotHit::Kind::Ball);
  EXPECT_NEAR(Distance(hit.targetAt, hit.shotAt), ShotPlanner::CONTACT, 0.2f);
  // Where the ball is now, it will not be when the shot gets there.
  const Vec3 toNow = (board.paths[0].balls[0].position - CANNON).Normalized();
  EXPECT_EQ(planner.Cast(planner.StartFor(toNow, 0), toNow).kind, ShotHit::Kind::None);
}

TEST(AutoPlayFlight, InsertionSideFollowsTheGamesRule) {
  // The touched ball at x = 0; ahead of it is +x (toward the hole).
  struct Case {
    const char* name;
    Vec3 shotAt;
    Vec3 direction;
    bool ahead;
  };
  const Case cases[] = {
      {"from below, on the hole's side", {0.25f, LINE_Y - 0.47f, 0}, UP, true},
      {"from below, on the start's side", {-0.25f, LINE_Y - 0.47f, 0}, UP, false},
      {"along the path from behind", {-0.54f, LINE_Y, 0}, {1, 0, 0}, false},
      {"straight at its centre: equal distances and angles", {0, LINE_Y - 0.54f, 0}, UP, false},
      {"slightly nearer ahead but flying back",
       {0.05f, LINE_Y - 0.53f, 0},
       Vec3{-1, 1, 0}.Normalized(),
       false},
  };
  const Board board = LineBoard({{0, Type::Sphere1}}, Type::Sphere1);
  const ShotPlanner planner(board);
  for (const Case& c : cases) {
    EXPECT_EQ(planner.InsertsAhead(0, -LINE_START, c.shotAt, c.direction), c.ahead) << c.name;
  }
}

// ---- scoring ----------------------------------------------------------------------------------

TEST(AutoPlayScore, GroupsBeatPairsBeatWasteAndChainReactionsCountMore) {
  // Front first: G G R R G B.
  const Board board = LineBoard({{2.6f, Type::Sphere2},
                                 {2.08f, Type::Sphere2},
                                 {1.56f, Type::Sphere1},
                                 {1.04f, Type::Sphere1},
                                 {0.52f, Type::Sphere2},
                                 {0, Type::Sphere3}},
                                Type::Sphere1);
  const ShotPlanner planner(board);
  const float reaction = planner.Value(Type::Sphere1, 0, 0, 2, true);  // R R R, then G G G
  const float group = planner.Value(Type::Sphere3, 0, 0, 5, false);    // B B: a pair only
  const float waste = planner.Value(Type::Sphere4, 0, 0, 5, false);
  EXPECT_GT(reaction, 6);
  EXPECT_GT(group, waste);
  EXPECT_LT(waste, 0);

  const Board plain = LineBoard(
      {{1.56f, Type::Sphere2}, {1.04f, Type::Sphere1}, {0.52f, Type::Sphere1}, {0, Type::Sphere3}},
      Type::Sphere1);
  const float three = ShotPlanner(plain).Value(Type::Sphere1, 0, 0, 2, false);
  EXPECT_GT(three, 2.9f);
  EXPECT_LT(three, reaction);
  EXPECT_GT(three, group);
}

// Black balls match one another: a gap with black balls at both ends closes, and three of
// them blow up as a reaction (the only way a group of black balls forms).
TEST(AutoPlayScore, BlackEndsThatMeetAfterAnExplosionBlowUpToo) {
  // Front first: K K R R, then K or G behind.
  auto chain = [](Type last) {
    return LineBoard({{2.08f, Type::Black},
                      {1.56f, Type::Black},
                      {1.04f, Type::Sphere1},
                      {0.52f, Type::Sphere1},
                      {0, last}},
                     Type::Sphere1);
  };
  const float blacksMeet = ShotPlanner(chain(Type::Black)).Value(Type::Sphere1, 0, 0, 3, true);
  const float colourEnds = ShotPlanner(chain(Type::Sphere2)).Value(Type::Sphere1, 0, 0, 3, true);
  // Three black balls are worth far more than the reaction of any colour.
  EXPECT_GT(blacksMeet, colourEnds + 9);
}

TEST(AutoPlayScore, SpecialBallsAreKeptForABlackBallAndSpentOnIt) {
  // A bomb on the black ball beats a bomb on ordinary balls; a bomb marks two balls each side.
  const Board board = LineBoard({{3.12f, Type::Sphere1},
                                 {2.6f, Type::Sphere1},
                                 {2.08f, Type::Sphere3},
                                 {1.56f, Type::Sphere4},
                                 {1.04f, Type::Sphere1},
                                 {0.52f, Type::Black},
                                 {0, Type::Sphere2}},
                                Type::Bomb, Type::Sphere1);
  const ShotPlanner planner(board);
  EXPECT_GT(planner.Value(Type::Bomb, 0, 0, 5, true), planner.Value(Type::Bomb, 0, 0, 0, true));
  // With the black ball out of reach it is kept: the planner swaps in the ordinary ball, which
  // completes a group with the front pair (a segment of its own).
  Board noBlackInReach = board;
  std::vector<BoardBall>& balls = noBlackInReach.paths[0].balls;
  balls[2].linkedAhead = false;
  for (std::size_t i = 2; i < balls.size(); ++i) {
    balls[i].hittable = false;
  }
  EXPECT_EQ(ShotPlanner(noBlackInReach).Plan(true).action, Action::Swap);
  const float kept = ShotPlanner(noBlackInReach).Plan(false).score;
  balls[5].type = Type::Sphere2;  // no black ball: nothing to keep it for
  EXPECT_GT(ShotPlanner(noBlackInReach).Plan(false).score, kept + 3);
  // A multicolour ball between two balls takes both with it.
  const Board mixed = LineBoard({{0.52f, Type::Sphere1}, {0, Type::Black}}, Type::MultiColor);
  EXPECT_GT(ShotPlanner(mixed).Value(Type::MultiColor, 0, 0, 1, true), 3);
}

TEST(AutoPlayScore, AShotThatWouldWasteItsBallGoesThroughTheBossButAGroupComesFirst) {
  // Balls the current one matches nothing of; the boss stands on the way to the rear one.
  const Vec3 rear{-4, LINE_Y, 0};
  const BoardBoss boss{CANNON + (rear - CANNON) * 0.5f, {}, 0.7f, 1};
  Board board = LineBoard({{3, Type::Sphere2}, {rear.x, Type::Sphere3}}, Type::Sphere1);
  const float withoutBoss = ShotPlanner(board).Plan(false).score;
  board.bosses.push_back(boss);
  ShotPlan plan = ShotPlanner(board).Plan(false);
  ASSERT_EQ(plan.action, Action::Fire);
  EXPECT_EQ(plan.line.hit.kind, ShotHit::Kind::Ball);
  EXPECT_EQ(plan.line.hit.index, 1);
  EXPECT_GT(plan.score, withoutBoss + 1);

  // With nothing on the chains, the boss alone is worth a shot.
  Board bossOnly = LineBoard({}, Type::Sphere1);
  bossOnly.bosses.push_back({{-2, 0, 0}, {}, 0.7f, 1});
  plan = ShotPlanner(bossOnly).Plan(false);
  ASSERT_EQ(plan.action, Action::Fire);
  EXPECT_NEAR(plan.line.direction.x / plan.line.direction.y, -2.0f / 6, 0.02f);

  // Three of a kind beat a wasted ball through the boss.
  Board group = LineBoard({{1.56f, Type::Sphere2},
                           {1.04f, Type::Sphere1},
                           {0.52f, Type::Sphere1},
                           {0, Type::Sphere3},
                           {rear.x, Type::Sphere3}},
                          Type::Sphere1);
  group.bosses.push_back(boss);
  plan = ShotPlanner(group).Plan(false);
  ASSERT_EQ(plan.action, Action::Fire);
  EXPECT_NE(plan.line.hit.index, 4);
  EXPECT_GT(plan.score, 2.9f);
}

TEST(AutoPlayScore, SwapsWhenTheNextBallIsClearlyBetterButOnlyWhenAllowed) {
  const Board board =
      LineBoard({{0.52f, Type::Sphere1}, {0, Type::Sphere1}}, Type::Sphere4, Type::Sphere1);
  const ShotPlanner planner(board);
  const ShotPlan swap = planner.Plan(true);
  EXPECT_EQ(swap.action, Action::Swap);
  const ShotPlan fire = planner.Plan(false);
  EXPECT_EQ(fire.action, Action::Fire);
  EXPECT_LT(fire.score, swap.score);

  Board empty = LineBoard({}, Type::Sphere1);
  EXPECT_EQ(ShotPlanner(empty).Plan(true).action, Action::Wait);
}

TEST(AutoPlayScore, ARailCannonChoosesTheXOfItsTargetAndPressesAboveTheRail) {
  Board board = LineBoard({{2, Type::Sphere1}, {1.48f, Type::Sphere1}}, Type::Sphere1);
  board.cannon.kind = ShooterType::Up;
  const ShotPlan plan = ShotPlanner(board).Plan(false);
  ASSERT_EQ(plan.action, Action::Fire);
  EXPECT_EQ(plan.line.direction.x, 0);
  EXPECT_EQ(plan.line.direction.y, 1);
  EXPECT_GT(plan.score, 2.9f);
  EXPECT_NEAR(plan.line.start.x, 1.74f, 0.6f);  // under one of the two, on the matching side

  World world;
  const std::optional<Vec3> screen = AutoPlayer::PressPoint(world, board, plan.line);
  ASSERT_TRUE(screen);
  const Vec3 press = world.ScreenToWorld(*screen);
  EXPECT_NEAR(press.x, plan.line.start.x, 1e-3f);
  EXPECT_GT(press.y, CANNON.y + 1);
}

// ---- the driver in a played level ------------------------------------------------------------

// Everything a press could change, to tell that the player itself changed nothing.
struct Observed {
  std::vector<Vec3> balls;
  std::vector<GameState::State> states;
  const Sphere* current = nullptr;
  const Sphere* next = nullptr;
  const Sphere* flying = nullptr;
  bool cannonPressed = false;
  bool held = false;

  static Observed Of(const World& world) {
    Observed seen;
    for (const SphereController* path : SphereController::All()) {
      for (const Sphere* ball : path->spheres) {
        seen.balls.push_back(ball->gameObject()->Position());
      }
    }
    seen.states = GameState::states;
    const BallShooter* shooter = BallShooter::instance.Get();
    seen.current = shooter->slots[0].sphere.Get();
    seen.next = shooter->slots[1].sphere.Get();
    seen.flying = shooter->flyingBall.Get();
    seen.cannonPressed = shooter->isCannonPointerDown;
    seen.held = world.input.PointerHeld();
    return seen;
  }
  bool operator==(const Observed& o) const {
    bool same = balls.size() == o.balls.size();
    for (std::size_t i = 0; same && i < balls.size(); ++i) {
      same = Distance(balls[i], o.balls[i]) == 0;
    }
    return same && states == o.states && current == o.current && next == o.next &&
           flying == o.flying && cannonPressed == o.cannonPressed && held == o.held;
  }
};

TEST(AutoPlayDriver, ActsOnlyThroughThePointerAndEachPressIsOneShot) {
  PlayHarness play(3);
  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  AutoPlayer player;
  int presses = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    const Observed before = Observed::Of(play.world);
    player.Act(play.world);
    EXPECT_TRUE(Observed::Of(play.world) == before) << "frame " << frame;
    play.world.Step();
    if (play.world.input.PointerPressedThisFrame()) {
      ++presses;
      // Released on the very next frame.
      player.Act(play.world);
      play.world.Step();
      EXPECT_FALSE(play.world.input.PointerHeld());
    }
  }
  EXPECT_GT(player.Shots(), 5);
  EXPECT_GE(presses, player.Shots());  // swaps are presses too
}

// The presses of the first `frames` of a level: frame and screen point.
std::vector<std::pair<std::int64_t, Vec3>> Presses(std::uint64_t seed, int frames) {
  // Class-wide draws carry over from one session to the next in a process; a new process
  // starts them at these values.
  SphereController::lastSphere = 0;
  SphereController::sameSpheres = 0;
  PlayHarness play(seed);
  EXPECT_TRUE(play.LaunchLevel(1)) << play.error;
  AutoPlayer player;
  std::vector<std::pair<std::int64_t, Vec3>> presses;
  for (int frame = 0; frame < frames; ++frame) {
    player.Act(play.world);
    play.world.Step();
    if (play.world.input.PointerPressedThisFrame()) {
      presses.emplace_back(play.world.FrameCount(), play.world.input.PointerScreen());
    }
  }
  return presses;
}

TEST(AutoPlayDriver, TheSameSeedGivesTheSameShots) {
  const auto first = Presses(5, 60 * 25);
  const auto second = Presses(5, 60 * 25);
  ASSERT_GT(first.size(), 10u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].first, second[i].first) << "press " << i;
    EXPECT_EQ(Distance(first[i].second, second[i].second), 0) << "press " << i;
  }
}

// The board reading keeps each path's measured way points from one reading to the next: a
// level played after another reads its own paths, and a ball led by the one before it in the
// list moves with it.
// Way points far apart and close together, one repeated: every distance, at a way point, just
// either side of one, before the start and past the end, lies on the segment it should.
TEST(AutoPlayBoard, APointOfThePathLiesOnTheSegmentItsDistanceFallsIn) {
  BoardPath path;
  path.waypoints = {{0, 0, 0},    {4, 0, 0},    {4, 0.1f, 0}, {4, 0.1f, 0},
                    {4, 0.2f, 0}, {4, 3.2f, 0}, {0, 3.2f, 0}, {0, 3.3f, 0}};
  path.Measure();
  std::vector<float> distances{-1, 0, path.Length(), path.Length() + 1};
  for (const float d : path.startDistance) {
    distances.insert(distances.end(), {d, std::nextafter(d, -1.0f), std::nextafter(d, 99.0f)});
  }
  for (float d = 0.05f; d < path.Length(); d += 0.37f) {
    distances.push_back(d);
  }
  for (const float d : distances) {
    // The segment is the last way point at or before the distance (the first before the start,
    // the last segment from the end on).
    const float along = std::clamp(d, 0.0f, path.Length());
    int k = 0;
    while (k + 2 < int(path.waypoints.size()) && path.startDistance[k + 1] <= d) {
      ++k;
    }
    int atClamped = 0;
    while (atClamped + 2 < int(path.waypoints.size()) &&
           path.startDistance[atClamped + 1] <= along) {
      ++atClamped;
    }
    const Vec3& from = path.waypoints[atClamped];
    const Vec3& to = path.waypoints[atClamped + 1];
    const float length = path.startDistance[atClamped + 1] - path.startDistance[atClamped];
    const Vec3 expected =
        length > 0 ? from + (to - from) * ((along - path.startDistance[atClamped]) / length) : from;
    EXPECT_EQ(path.PointAt(d), expected) << d;
    EXPECT_EQ(path.TangentAt(d), (path.waypoints[k + 1] - path.waypoints[k]).Normalized()) << d;
  }
}

TEST(AutoPlayBoard, EachLevelReadsItsOwnPathsAndItsSegmentsMoveTogether) {
  for (const char* level : {"chain_curve.json", "chain_two_paths.json", "chain_curve.json"}) {
    SCOPED_TRACE(level);
    PlayHarness play;
    ASSERT_TRUE(play.LaunchAndSetUp(level)) << play.error;
    play.Step(240);
    const Board board = ReadBoard(play.world);
    ASSERT_EQ(board.paths.size(), SphereController::All().size());
    std::size_t balls = 0;
    for (std::size_t p = 0; p < board.paths.size(); ++p) {
      const BoardPath& read = board.paths[p];
      const std::vector<Vec3>& waypoints = play.Path(int(p))->waypoints();
      ASSERT_EQ(read.waypoints.size(), waypoints.size());
      ASSERT_EQ(read.startDistance.size(), waypoints.size());
      float along = 0;
      for (std::size_t i = 0; i < waypoints.size(); ++i) {
        EXPECT_EQ(read.waypoints[i], (Vec3{waypoints[i].x, waypoints[i].y, 0})) << i;
        if (i > 0) {
          along += Distance(read.waypoints[i - 1], read.waypoints[i]);
        }
        EXPECT_EQ(read.startDistance[i], along) << i;
      }
      for (std::size_t i = 1; i < read.balls.size(); ++i) {
        if (read.balls[i].linkedAhead) {
          EXPECT_EQ(read.balls[i].pathSpeed, read.balls[i - 1].pathSpeed) << i;
        }
      }
      balls += read.balls.size();
    }
    EXPECT_GT(balls, 3u);
  }
}

TEST(AutoPlayDriver, PlaysLevelOneToAWin) {
  PlayHarness play(1);
  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  AutoPlayer player;
  const bool ended = play.StepUntil(
      [&] {
        player.Act(play.world);
        return SessionEnded(play.world);
      },
      60 * 300);
  ASSERT_TRUE(ended) << player.Summary(play.world);
  EXPECT_TRUE(MainController::instance->isWin);
  const std::string summary = player.Summary(play.world);
  EXPECT_EQ(summary.rfind("level 1: won score ", 0), 0u) << summary;
  EXPECT_NE(summary.find(" hole " + std::to_string(MainController::instance->numBallFallHoles) +
                         " shots " + std::to_string(player.Shots()) + " time "),
            std::string::npos)
      << summary;
  EXPECT_GT(ScoreNumber::instance->Number(), 0);
}

TEST(AutoPlayDriver, DeclinesTheSecondChanceWithItsButtonSoALostLevelEnds) {
  PlayHarness play(1);
  ASSERT_TRUE(play.Launch("session_flood.json")) << play.error;
  AutoPlayer player;
  const bool ended = play.StepUntil(
      [&] {
        player.Act(play.world);
        return SessionEnded(play.world);
      },
      60 * 60);
  ASSERT_TRUE(ended);
  EXPECT_FALSE(MainController::instance->isWin);
  EXPECT_NE(player.Summary(play.world).find(": lost score "), std::string::npos)
      << player.Summary(play.world);
}

}  // namespace
