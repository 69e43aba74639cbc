/*
 * Plays bosses inside a launched level and checks their hearts, shots, teleports, walks, deaths
 * and snapshot entries, then the scenery of their levels. The fixture launches the level and finds
 * the cannon; a test makes a boss with its settings changed before the start step, then alternates
 * between stepping frames and reading the boss's public state. Time moves only when the world is
 * stepped, so waits are frame counts and hits made in a row fall on the same frame. Tests that
 * need another level, or no level at all, build their own harness or World.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/BossMover.h"
#include "bosses/DontRotate.h"
#include "bosses/FamilyBoss.h"
#include "bosses/LootAtBoss.h"
#include "bosses/MovingEme.h"
#include "bosses/TatHienVatChan.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Contacts.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "session/MainController.h"
#include "shell/CurrencyController.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr int FPS = World::FRAMES_PER_SECOND;

// A quiet level (one ball that waits for ever) with the game's boss templates, into which
// a test places the boss it needs by hand.
class BossFamily : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so the tests may use the cannon without
    // checking it again.
    ASSERT_TRUE(play.LaunchAndSetUp("session_quiet.json")) << play.error;
    cannon = play.world.FindWithTag("Cannon");
    ASSERT_NE(cannon, nullptr);
  }

  // Copies the kind's template and runs its start step; `setUp` changes settings first.
  template <class SetUp>
  FamilyBoss& Make(BossKind kind, SetUp setUp) {
    GameObject* obj = play.world.Instantiate(MemberOf(kind).name);
    EXPECT_NE(obj, nullptr);
    FamilyBoss& boss = *obj->GetComponent<FamilyBoss>();
    setUp(boss);
    // The hearts, the first teleport and its shot come out of this step, so settings such as
    // heartStrength or positions have no say in them if they are changed after Make returns.
    play.Step();
    return boss;
  }
  FamilyBoss& Make(BossKind kind) {
    return Make(kind, [](FamilyBoss&) {});
  }

  // Rounds instead of cutting off, since a float product just below a whole number would otherwise
  // wait one frame too few.
  void Seconds(float seconds) { play.Step(int(std::lround(seconds * FPS))); }

  // Holds a walking boss where it is put.
  static void Still(FamilyBoss& boss) {
    // A teleporting kind such as Boss6 has no mover, so there may be nothing to disable.
    if (auto* mover = boss.gameObject()->GetComponent<BossMover>()) {
      mover->enabled = false;
    }
  }

  static std::string Playing(const FamilyBoss& boss) {
    return boss.gameObject()->GetComponent<SkeletonAnimation>()->GetCurrent(0);
  }

  // The positions a shot takes until its flight ends (it then waits to be cleaned up).
  std::vector<Vec3> Flight(const Ref<GameObject>& shot, int maxFrames = 10 * FPS) {
    std::vector<Vec3> points;
    // Starts far outside the level so that the first position can't be taken for a shot at rest.
    Vec3 last{1e9f, 0, 0};
    // Ends in one of two ways: the shot stays in place for a whole frame, or its object is
    // destroyed and the reference turns false. In the first case the last point is the exact end
    // of the path, in the second it is merely the last place seen before removal.
    for (int i = 0; i < maxFrames && shot; ++i) {
      const Vec3 now = shot->Position();
      if (now == last) {
        break;
      }
      points.push_back(now);
      last = now;
      play.Step();
    }
    return points;
  }

  PlayHarness play;
  GameObject* cannon = nullptr;
};

TEST_F(BossFamily, ThreeHeartsOfTwoUnitsEmptyAfterTwoFourAndSixHits) {
  FamilyBoss& boss = Make(BossKind::Boss5, [](FamilyBoss& b) { b.heartStrength = 2; });
  ASSERT_EQ(boss.hearts.heartCount, 3);
  EXPECT_EQ(boss.hearts.heartRemain, 6);
  // Indexed by the number of hits, with row 0 for an untouched boss. Hits drain the last heart
  // first: after 3 hits the third heart is empty and the second is half full, which still counts
  // as not empty.
  const std::vector<std::vector<bool>> emptyAfter = {
      {false, false, false}, {false, false, false}, {false, false, true}, {false, false, true},
      {false, true, true},   {false, true, true},   {true, true, true}};
  for (int hits = 1; hits <= 6; ++hits) {
    boss.MMMOnHit();
    for (int heart = 0; heart < 3; ++heart) {
      EXPECT_EQ(boss.hearts.WidthOf(heart) == 0, emptyAfter[hits][heart])
          << hits << " hits, heart " << heart;
    }
    EXPECT_EQ(boss.isDead, hits == 6) << hits << " hits";
  }
}

// What each kind throws and which animation each of two alternating shots plays.
struct ShotCase {
  BossKind kind;
  const char* projectile;
  const char* firstAnimation;
  const char* secondAnimation;
};

class BossShots : public BossFamily, public testing::WithParamInterface<ShotCase> {};

TEST_P(BossShots, AlternateBetweenTheCannonAndTwoBelowItAlongALeftBendingCurve) {
  const ShotCase& c = GetParam();
  FamilyBoss& boss = Make(c.kind, [](FamilyBoss& b) {
    b.positions = {{0, 5, 0}};
    b.fireSpeed = 20;
  });
  // A walking kind fires at its stops, which would add shots to the ones counted here.
  Still(boss);
  // One unit down in z is where a teleport to (0, 5, 0) would leave the boss, so walking and
  // teleporting kinds fire from the same spot.
  boss.gameObject()->SetPosition({0, 5, -1});
  // A teleporting kind has thrown its first shot on arriving.
  const bool firedOnArrival = bool(boss.fire1);
  const Vec3 target = cannon->Position();
  const std::vector<Vec3> aims = {target, target + Vec3{0, -2, -0.4f}, target};
  const std::vector<std::string> animations = {c.firstAnimation, c.secondAnimation,
                                               c.firstAnimation};
  for (std::size_t shot = 0; shot < aims.size(); ++shot) {
    if (shot > 0 || !firedOnArrival) {
      // Let any animation end so the next one starts afresh.
      Seconds(1.2f);
      boss.Fire();
    }
    // The two hands have a field each: shots 0 and 2 are found in fire1, shot 1 in fire2.
    const Ref<GameObject>& latest = shot % 2 == 0 ? boss.fire1 : boss.fire2;
    ASSERT_TRUE(latest) << "shot " << shot;
    EXPECT_EQ(latest->name, c.projectile);
    EXPECT_EQ(Playing(boss), animations[shot]) << "shot " << shot;
    // Follows the shot to its end before the next one is fired, so the third shot can take over
    // fire1 without cutting the first one short.
    const std::vector<Vec3> flight = Flight(latest);
    ASSERT_GT(flight.size(), 4u);
    EXPECT_NEAR(Distance(flight.back(), aims[shot]), 0, 1e-3f) << "shot " << shot;
    // Halfway, the shot is to the left of the straight line (as seen flying).
    const Vec3 from = flight.front();
    const Vec3 along = aims[shot] - from;
    const Vec3 half = flight[flight.size() / 2] - from;
    // This is the z part of the cross product of the straight line and the halfway offset,
    // positive when the offset lies to the left. For a shot flying straight down, along = (0, -9)
    // and half = (1, -4.5) give 0 * -4.5 - (-9 * 1) = 9, so a bulge toward positive x passes.
    EXPECT_GT(along.x * half.y - along.y * half.x, 0) << "shot " << shot;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BossShots,
    testing::Values(ShotCase{BossKind::Boss1plus, "boss2Fire", "ban tay phai", "ban tay trai"},
                    ShotCase{BossKind::Boss4, "DanLua1", "ban", "ban"},
                    ShotCase{BossKind::Boss5, "daulau", "ban", "ban"},
                    ShotCase{BossKind::Boss6, "danIce", "ban tay phai", "ban tay trai"},
                    ShotCase{BossKind::Boss7, "DanLua1", "ban", "ban"},
                    ShotCase{BossKind::Boss8, "DanLua", "bantayphai", "bantaytrai"},
                    ShotCase{BossKind::Boss10, "danBoss", "ban", "ban"}),
    [](const auto& info) { return std::string(MemberOf(info.param.kind).name); });

TEST_F(BossFamily, Boss2AimsEveryShotAtTheCannonOnItsOwnTimer) {
  FamilyBoss& boss = Make(BossKind::Boss2, [](FamilyBoss& b) {
    b.positions = {{0, 5, 0}};
    b.fireInterval = 2;
    b.fireSpeed = 20;
  });
  EXPECT_FALSE(boss.fire);
  Seconds(2.1f);
  ASSERT_TRUE(boss.fire);
  EXPECT_EQ(Playing(boss), "attack");
  // No clean-up delay: the shot goes the frame its path ends, so its last seen place is at
  // most one frame's flight short of the cannon.
  const float frameFlight = 20.0f / FPS + 1e-3f;
  // A reference of its own, so that its turning false below shows that the object is gone and not
  // just that the boss's field has changed.
  const Ref<GameObject> first = boss.fire;
  EXPECT_LT(Distance(Flight(first).back(), cannon->Position()), frameFlight);
  EXPECT_FALSE(first);
  Seconds(1.5f);
  ASSERT_TRUE(boss.fire);
  EXPECT_LT(Distance(Flight(boss.fire).back(), cannon->Position()), frameFlight);
}

struct TeleportCase {
  int positions;
  // Index of the place expected after the creation's teleport, then after each hit in turn.
  std::vector<int> visits;
};

class BackAndForth : public BossFamily, public testing::WithParamInterface<TeleportCase> {};

TEST_P(BackAndForth, EachHitMovesTheBossOnAndMakesItFire) {
  std::vector<Vec3> positions;
  for (int i = 0; i < GetParam().positions; ++i) {
    positions.push_back({float(i) - 1, 5, 0});
  }
  FamilyBoss& boss = Make(BossKind::Boss6, [&](FamilyBoss& b) {
    b.positions = positions;
    // Gives 60 units, far more than the six hits of the longest case, so the boss can't die on the
    // way.
    b.heartStrength = 20;
  });
  std::vector<int> visits;
  auto where = [&] {
    for (int i = 0; i < int(positions.size()); ++i) {
      // A teleport puts the boss one unit below the listed place in z. A boss that stands at none
      // of the places gives -1, which no expected list contains.
      if (Distance(boss.gameObject()->Position(), positions[i] - Vec3{0, 0, 1}) < 1e-5f) {
        return i;
      }
    }
    return -1;
  };
  // The creation's teleport, then one per hit; each teleport fires the other hand.
  visits.push_back(where());
  EXPECT_TRUE(boss.fire1);
  for (std::size_t i = 1; i < GetParam().visits.size(); ++i) {
    // Canfire flips with a shot, so comparing it before and after the hit shows that one was fired
    // even when the boss stays where it is.
    const bool handBefore = boss.Canfire;
    boss.MMMOnHit();
    visits.push_back(where());
    EXPECT_NE(boss.Canfire, handBefore) << "teleport " << i << " fired no shot";
  }
  EXPECT_EQ(visits, GetParam().visits);
}

// With three places the boss turns round at the ends: 0, 1, 2, 1, 0. With four, the expected route
// still turns at place 2 and leaves place 3 out. With a single place it stays put, yet must fire
// on each hit.
INSTANTIATE_TEST_SUITE_P(
    Positions, BackAndForth,
    testing::Values(TeleportCase{3, {0, 1, 2, 1, 0, 1, 2}}, TeleportCase{2, {0, 1, 0, 1, 0}},
                    TeleportCase{4, {0, 1, 2, 1, 0, 1}}, TeleportCase{1, {0, 0, 0}}),
    [](const auto& info) { return std::to_string(info.param.positions) + "Positions"; });

TEST_F(BossFamily, Boss2CyclesItsPositionsEveryTwentyFiveSeconds) {
  FamilyBoss& boss = Make(BossKind::Boss2, [](FamilyBoss& b) {
    b.positions = {{-2, 5, 0}, {0, 6, 0}, {2, 5, 0}};
    // Longer than the 75 s this test lasts, so the timed shots stay out of it.
    b.fireInterval = 100;
  });
  std::vector<float> xs{boss.gameObject()->Position().x};
  for (int i = 1; i <= 3; ++i) {
    // Looks 0.2 s before the teleport is due, then goes to 25 s plus one spare frame. The spare
    // frames add up over the rounds, but to no more than two before the last early look, well
    // inside the 0.2 s.
    Seconds(25 - 0.2f);
    EXPECT_EQ(boss.gameObject()->Position().x, xs.back()) << "teleport " << i << " too early";
    Seconds(0.2f);
    play.Step();
    xs.push_back(boss.gameObject()->Position().x);
  }
  // The third teleport goes from the last place straight to the first, unlike Boss6, which walks
  // back through the middle.
  EXPECT_EQ(xs, (std::vector<float>{-2, 0, 2, -2}));
  EXPECT_FLOAT_EQ(boss.gameObject()->Position().z, -1);
}

TEST_F(BossFamily, RingTogglesEveryFireIntervalAndAHitShowsItUntilTheNextToggle) {
  FamilyBoss& boss = Make(BossKind::Boss4, [](FamilyBoss& b) {
    b.positions = {{0, 5, 0}};
    b.fireInterval = 1;
  });
  std::vector<bool> shown;
  // Shifts the samples to halfway between toggles, at 0.5, 1.5, 2.5, 3.5 and 4.5 s, so a frame
  // more or less can't change the result. The loop leaves the clock at 5.5 s.
  Seconds(0.5f);
  for (int second = 0; second < 5; ++second) {
    shown.push_back(boss.RingShown());
    Seconds(1);
  }
  // Hidden at first, shown from 1 s, hidden from 2 s, and so on.
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false}));
  // At 5.5 s, while it is hidden: the hit shows it, the toggle at 6 s hides it.
  boss.MMMOnHit();
  EXPECT_TRUE(boss.RingShown());
  // The checks now fall at 6.1 and 7.1 s, just after the toggles at 6 and 7 s. The hit therefore
  // must not restart the toggle timer: counted from 5.5 s, the ring would still be showing at 6.1
  // s.
  Seconds(0.6f);
  EXPECT_FALSE(boss.RingShown());
  Seconds(1);
  EXPECT_TRUE(boss.RingShown());
}

TEST_F(BossFamily, WithoutItsRingSetBoss6NeverShowsIt) {
  FamilyBoss& boss = Make(BossKind::Boss6, [](FamilyBoss& b) {
    b.positions = {{0, 5, 0}};
    b.fireInterval = 1;
    b.isSet = false;
  });
  Seconds(1.5f);
  boss.MMMOnHit();
  Seconds(1.2f);
  EXPECT_FALSE(boss.RingShown());
}

TEST_F(BossFamily, OnlyShotsInFlightStrikeABossAndBoss1plusIsStruckThroughItsHitAreas) {
  FamilyBoss& tiki = Make(BossKind::Boss1plus);
  FamilyBoss& crab = Make(BossKind::Boss8);
  Still(tiki);
  Still(crab);
  // The two bosses stand six units apart, so that a ball placed at one can't touch the other.
  tiki.gameObject()->SetPosition({-3, 4, 0});
  crab.gameObject()->SetPosition({3, 4, 0});
  const int tikiUnits = tiki.hearts.heartRemain;
  const int crabUnits = crab.hearts.heartRemain;
  auto ball = [&](const Vec3& at, Sphere::Status status) {
    GameObject* obj = play.world.Instantiate("Sphere1", at);
    // The status is set before any step, so the first contact check already sees the ball as
    // rolling or as a shot.
    obj->GetComponent<Sphere>()->status = status;
    return obj;
  };
  // A chain ball rolling under a boss does not strike it.
  GameObject* rolling = ball({3, 4, 0}, Sphere::Status::Moving);
  play.Step(2);
  EXPECT_EQ(crab.hearts.heartRemain, crabUnits);
  // Removed at once, so that the unit lost below can come only from the flying ball.
  play.world.DestroyImmediate(rolling);
  ball({3, 4, 0}, Sphere::Status::Flying);
  // Placed 0.35 above the boss's own position, to meet one of its hit areas.
  ball({-3, 4.35f, 0}, Sphere::Status::Flying);
  play.Step(2);
  EXPECT_EQ(crab.hearts.heartRemain, crabUnits - 1);
  EXPECT_EQ(tiki.hearts.heartRemain, tikiUnits - 1);
  EXPECT_EQ(Playing(tiki), "trung dan");
  EXPECT_EQ(Playing(crab), "trungdan");
}

TEST_F(BossFamily, AQuickSecondShotIsCleanedUpWithTheFirst) {
  FamilyBoss& boss = Make(BossKind::Boss4, [](FamilyBoss& b) {
    b.positions = {{0, 5, 0}, {2, 5, 0}};
    b.fireSpeed = 10;
  });
  // Copies of the references follow the two shots themselves, whatever the boss's fields hold
  // later.
  const Ref<GameObject> first = boss.fire1;
  ASSERT_TRUE(first);
  play.Step(3);
  // A hit right after the teleport: a second teleport and a second shot.
  boss.MMMOnHit();
  const Ref<GameObject> second = boss.fire2;
  ASSERT_TRUE(second);
  // Returns one step after the first shot came to rest, while the second, fired three frames
  // later, still exists.
  Flight(first);
  ASSERT_TRUE(second);
  Seconds(0.35f);
  // Both sides of the 0.4 s clean-up delay are checked: still there after 0.35 s, gone after 0.45
  // s.
  EXPECT_TRUE(first);
  Seconds(0.1f);
  // Gone 0.4 s after the first path's end, the second still in the air.
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(BossFamily, AnimationHitDoesNotRestartTheAnimationPlaying) {
  FamilyBoss& boss = Make(BossKind::Boss7, [](FamilyBoss& b) { b.positions = {{0, 5, 0}}; });
  auto* skeleton = boss.gameObject()->GetComponent<SkeletonAnimation>();
  Seconds(1);
  FamilyBoss::AnimationHit(boss.gameObject(), "trungdan", false);
  play.Step(6);
  const float into = skeleton->TrackTime(0);
  EXPECT_GT(into, 0);
  FamilyBoss::AnimationHit(boss.gameObject(), "trungdan", false);
  // No frame passes between the two calls, so a restart would be the only reason for the track
  // time to change.
  EXPECT_EQ(skeleton->TrackTime(0), into);
  Seconds(1);
  EXPECT_EQ(skeleton->GetCurrent(0), "idle");
  EXPECT_TRUE(skeleton->IsLooping(0));
}

struct DeathCase {
  BossKind kind;
  float winAfter;      // seconds from the killing hit to the win
  float destroyAfter;  // and to the boss's removal
  int rubies;
};

class BossDeaths : public BossFamily, public testing::WithParamInterface<DeathCase> {};

TEST_P(BossDeaths, WinTheLevelAndPayTheirReward) {
  const DeathCase& c = GetParam();
  FamilyBoss& boss = Make(c.kind, [](FamilyBoss& b) {
    // Three hearts of one unit each, so the three hits below are exactly enough to kill.
    b.heartStrength = 1;
    b.positions = {{0, 5, 0}};
  });
  // Taken while the boss is alive: after the removal the boss reference must not be used, but this
  // one can still be asked whether the object exists.
  const Ref<GameObject> obj(boss.gameObject());
  MainController& session = *MainController::instance;
  const int before = CurrencyController::GetBalance();
  for (int i = 0; i < 3; ++i) {
    boss.MMMOnHit();
  }
  ASSERT_TRUE(boss.isDead);
  // A late hit starts no second death.
  boss.MMMOnHit();
  const int killed = int(play.world.FrameCount());
  auto until = [&](float seconds) {
    // Steps to an absolute frame counted from the killing hit, so the frames already spent in
    // earlier checks are subtracted and roundings don't add up.
    play.Step(killed + int(std::lround(seconds * FPS)) - int(play.world.FrameCount()));
  };
  // A kind that wins at once has no time before the win to look at, and its target frame would lie
  // before the killing hit.
  if (c.winAfter > 0) {
    until(c.winAfter - 0.05f);
    EXPECT_FALSE(session.isWin);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
  }
  until(c.winAfter + 0.05f);
  EXPECT_TRUE(session.isWin);
  EXPECT_EQ(CurrencyController::GetBalance(), before + c.rubies);
  until(c.destroyAfter - 0.05f);
  EXPECT_TRUE(obj);
  until(c.destroyAfter + 0.05f);
  EXPECT_FALSE(obj);
  // Long enough for a second payment to show up, had the late hit started another death.
  Seconds(3);
  EXPECT_EQ(CurrencyController::GetBalance(), before + c.rubies);
}

// Boss5 and Boss6 win after 2.5 s and pay 5 rubies; Boss8 and Boss4 win at once and pay nothing.
// In both groups the boss is removed 0.3 s after the win.
INSTANTIATE_TEST_SUITE_P(Kinds, BossDeaths,
                         testing::Values(DeathCase{BossKind::Boss5, 2.5f, 2.8f, 5},
                                         DeathCase{BossKind::Boss6, 2.5f, 2.8f, 5},
                                         DeathCase{BossKind::Boss8, 0, 0.3f, 0},
                                         DeathCase{BossKind::Boss4, 0, 0.3f, 0}),
                         [](const auto& info) {
                           return std::string(MemberOf(info.param.kind).name);
                         });

TEST_F(BossFamily, AFiringBossThatIsDeadThrowsNothing) {
  FamilyBoss& boss = Make(BossKind::Boss10, [](FamilyBoss& b) { b.heartStrength = 1; });
  Still(boss);
  for (int i = 0; i < 3; ++i) {
    boss.MMMOnHit();
  }
  const bool hand = boss.Canfire;
  // Kept only to compare addresses. No frame is stepped after this, so an earlier shot can't be
  // cleaned up in between and blur the result.
  const GameObject* shot = boss.fire1.Get();
  boss.Fire();
  EXPECT_EQ(boss.Canfire, hand);
  EXPECT_EQ(boss.fire1.Get(), shot);
}

// A three-point walk from A, heading for B first, resting 1 to 2 s (plus half a second).
TEST_F(BossFamily, AMoverWalksToTheMiddlePointFirstThenRestsAndWalksAtOneUnitASecond) {
  const Vec3 a{-2, 4, 0}, b{0, 5, 0}, c{2, 4, 0};
  FamilyBoss& boss = Make(BossKind::Boss5, [&](FamilyBoss& bs) {
    auto* mover = bs.gameObject()->GetComponent<BossMover>();
    // The closing flag says whether the walk has just two points; false brings the third one into
    // the route.
    mover->points = {a, b, c, false};
    // Names the first goal, not the place of departure: the boss is put at A and heads for B.
    mover->startPos = b;
    mover->speed = 3;
    mover->minDelay = 1;
    mover->maxDelay = 2;
    bs.gameObject()->SetPosition(a);
  });
  auto* mover = boss.gameObject()->GetComponent<MovingBoss5>();
  ASSERT_NE(mover, nullptr);
  struct Stop {
    Vec3 at;
    int frame;
  };
  std::vector<Stop> stops;
  std::vector<int> walkStarts;
  int shots = 0;
  bool nextFromRight = boss.Canfire;
  bool walking = mover->canmove;
  // Forty seconds are ample for the four stops checked below: walks of about 0.75, 2.24, 4 and
  // 2.24 s with three rests of at most 2.5 s between them come to less than 17 s.
  for (int frame = 0; frame < 40 * FPS; ++frame) {
    const Vec3 before = boss.gameObject()->Position();
    play.Step();
    const Vec3 after = boss.gameObject()->Position();
    // Every shot flips the hand of the next.
    if (boss.Canfire != nextFromRight) {
      nextFromRight = boss.Canfire;
      ++shots;
    }
    if (walking && !mover->canmove) {
      // The position from before the step is the true stopping point, because the boss has already
      // moved on by the end of the arrival frame.
      stops.push_back({before, frame});
      // The arrival frame already steps toward the next point at 1 unit per second.
      EXPECT_NEAR(Distance(before, after), 1.0f / FPS, 1e-4f);
    }
    if (!walking && mover->canmove) {
      walkStarts.push_back(frame);
    }
    // Needs two walking frames in a row after a stop, which leaves out the first walk at speed 3
    // and the frames where a walk starts or ends.
    if (mover->canmove && stops.size() > 0 && walking) {
      EXPECT_LE(Distance(before, after), 1.0f / FPS + 1e-4f) << "faster than 1 after a stop";
    }
    walking = mover->canmove;
  }
  ASSERT_GE(stops.size(), 4u);
  // One shot per stop, and none while walking or at the end of a rest.
  EXPECT_EQ(shots, int(stops.size()));
  const std::vector<Vec3> order = {b, c, a, b};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_NEAR(Distance(stops[i].at, order[i]), 0, 1e-4f) << "stop " << i;
  }
  // First walk A to B at 3 units per second: about 0.75 s.
  EXPECT_NEAR(stops[0].frame, 0.75f * FPS, 2);
  // The boss is already walking when the loop starts, so walk start i is the one that ends the
  // rest at stop i. A last rest may still be running when the loop ends, hence the double bound.
  for (std::size_t i = 0; i < walkStarts.size() && i < stops.size(); ++i) {
    const float rest = float(walkStarts[i] - stops[i].frame) / FPS;
    EXPECT_GE(rest, 1.5f - 0.05f) << "rest " << i;
    EXPECT_LE(rest, 2.5f + 0.05f) << "rest " << i;
  }
}

TEST_F(BossFamily, ATwoPointMoverShuttlesAndFiresAtBothEnds) {
  const Vec3 a{-1, 4, 0}, b{1, 4, 0};
  FamilyBoss& boss = Make(BossKind::Boss8, [&](FamilyBoss& bs) {
    auto* mover = bs.gameObject()->GetComponent<BossMover>();
    // With the flag true the third point is left empty and takes no part in the walk.
    mover->points = {a, b, {}, true};
    mover->startPos = b;
    mover->minDelay = mover->maxDelay = 0;
    bs.gameObject()->SetPosition(a);
  });
  std::vector<float> stopsAt;
  auto* mover = boss.gameObject()->GetComponent<BossMover>();
  bool walking = true;
  for (int frame = 0; frame < 12 * FPS; ++frame) {
    const float x = boss.gameObject()->Position().x;
    play.Step();
    if (walking && !mover->canmove) {
      stopsAt.push_back(x);
    }
    walking = mover->canmove;
  }
  ASSERT_GE(stopsAt.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // The first goal is B at x = 1, so even stops are at 1 and odd ones at -1.
    EXPECT_NEAR(stopsAt[i], i % 2 == 0 ? 1 : -1, 1e-4f) << "stop " << i;
  }
}

TEST_F(BossFamily, SnapshotShowsEachKindItsTeleportPlaceRingAndWalk) {
  FamilyBoss& yeti = Make(BossKind::Boss6, [](FamilyBoss& b) {
    b.positions = {{-2, 5, 0}, {0, 5, 0}, {2, 5, 0}};
  });
  yeti.MMMOnHit();
  Make(BossKind::Boss5, [](FamilyBoss& b) {
    auto* mover = b.gameObject()->GetComponent<BossMover>();
    mover->points = {{-2, 4, 0}, {0, 5, 0}, {2, 4, 0}, false};
    mover->startPos = {0, 5, 0};
    b.gameObject()->SetPosition({-2, 4, 0});
  });
  const Json bosses = Snapshot(play.world)["bosses"];
  ASSERT_EQ(bosses.size(), 2u);
  EXPECT_EQ(bosses[0]["kind"], "Boss6");
  // Tells the place of the next teleport, not the present one: the creation used place 0 and the
  // hit place 1, so 2 is next.
  EXPECT_EQ(bosses[0]["positionIndex"], 2);
  // The hit has just shown the ring, and the next toggle has not come yet.
  EXPECT_EQ(bosses[0]["ringShown"], true);
  EXPECT_TRUE(bosses[0]["mover"].is_null());
  EXPECT_EQ(bosses[0]["heartRemain"], 3 * yeti.heartStrength - 1);
  EXPECT_EQ(bosses[1]["kind"], "Boss5");
  EXPECT_EQ(bosses[1]["mover"]["canmove"], true);
  EXPECT_EQ(bosses[1]["mover"]["nextPos"], Json::array({0.0, 5.0, 0.0}));
  EXPECT_EQ(bosses[1]["ringShown"], false);
  // The yeti's two shots are under way.
  int shots = 0;
  const Json projectiles = Snapshot(play.world)["projectiles"];
  for (const Json& projectile : projectiles) {
    shots += projectile["kind"] == "BossShot" && projectile["template"] == "danIce";
  }
  // One was thrown on arrival at the first place, the other by the teleport after the hit.
  EXPECT_EQ(shots, 2);
}

// The record's Boss2 comes 4.3 s into the level and is struck only by the missiles that
// explosions of its colour send.
TEST(Boss2Missiles, OnlyAGroupAllOfTheBossColorCostsAHeartUnitAndHitsAtZeroAreIgnored) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchAndSetUp("session_boss2.json")) << play.error;
  MainController& session = *MainController::instance;
  // The cap of 5 s leaves some room after the boss's arrival at 4.3 s and makes the test fail,
  // instead of running on, if it never comes.
  ASSERT_TRUE(play.StepUntil([] { return FamilyBoss::InstanceOf(BossKind::Boss2); }, 5 * FPS));
  FamilyBoss& boss = *FamilyBoss::InstanceOf(BossKind::Boss2);
  play.Step();
  EXPECT_EQ(session.bossTarget.Get(), boss.gameObject());
  const int units = boss.hearts.heartRemain;
  ASSERT_EQ(units, 3 * session.attacks.boss2_HeartStrength);
  // Builds loose balls that belong to no chain, half a unit apart, at x = -0.5, 0 and 0.5 for
  // three. The world owns them; the list only points to them.
  auto group = [&](std::vector<SphereType> types) {
    std::vector<Sphere*> balls;
    for (std::size_t i = 0; i < types.size(); ++i) {
      GameObject* obj = play.world.CreateObject("GroupBall");
      obj->SetPosition({float(i) * 0.5f - 0.5f, -2, 0});
      auto* ball = obj->AddComponent<Sphere>();
      ball->type = types[i];
      balls.push_back(ball);
    }
    return balls;
  };
  // The missile reference turns false once the missile is gone, which serves here as the sign that
  // it has struck.
  auto landed = [&] { return play.StepUntil([&] { return !session.missile; }, 5 * FPS); };
  const SphereType color = session.attacks.boss2_ballType;
  // A single ball of another type is enough for the group to send no missile.
  session.HitBoss2(group({color, color, SphereType::Sphere1}));
  EXPECT_FALSE(session.missile);
  session.HitBoss2(group({color, color, color}));
  ASSERT_TRUE(session.missile);
  ASSERT_TRUE(landed());
  EXPECT_EQ(boss.hearts.heartRemain, units - 1);

  // A shot flying through the boss does nothing.
  GameObject* shot = play.world.Instantiate("Sphere1", boss.gameObject()->Position());
  shot->GetComponent<Sphere>()->status = Sphere::Status::Flying;
  play.Step(2);
  EXPECT_EQ(boss.hearts.heartRemain, units - 1);

  const int before = CurrencyController::GetBalance();
  // Makes units + 2 hits while only units - 1 are left, so three of them land on an empty display.
  // They must neither push the count below zero nor pay the reward again.
  for (int i = 1; i < units + 3; ++i) {
    boss.OnHit();
  }
  EXPECT_EQ(boss.hearts.heartRemain, 0);
  EXPECT_TRUE(boss.isDead);
  play.Step(3 * FPS);
  EXPECT_TRUE(session.isWin);
  EXPECT_EQ(CurrencyController::GetBalance(), before + FamilyBoss::REWARD_RUBIES);
}

// ---- the scenery of the boss levels ---------------------------------------------------------

TEST_F(BossFamily, AToggledObstacleIsHiddenForASecondsThenShownForB) {
  GameObject* gate = play.world.Instantiate("Gate_Left");
  ASSERT_NE(gate, nullptr);
  auto* rhythm = gate->GetComponent<TatHienVatChan>();
  ASSERT_EQ(rhythm->a, 2);
  ASSERT_EQ(rhythm->b, 3);
  // A plain pointer to the stone itself, so its state can still be read while it is hidden.
  GameObject* stone = rhythm->VatChan.Get();
  const int created = int(play.world.FrameCount());
  std::vector<std::pair<float, bool>> seen;
  // Samples lie 0.1 s either side of each change. With a = 2 and b = 3 the changes fall at 2, 5, 7
  // and 10 s, a cycle of five seconds that starts hidden.
  for (const float t : {0.1f, 1.9f, 2.1f, 4.9f, 5.1f, 6.9f, 7.1f, 9.9f, 10.1f}) {
    play.Step(created + int(std::lround(t * FPS)) - int(play.world.FrameCount()));
    seen.emplace_back(t, stone->ActiveSelf());
  }
  EXPECT_EQ(seen, (std::vector<std::pair<float, bool>>{{0.1f, false},
                                                       {1.9f, false},
                                                       {2.1f, true},
                                                       {4.9f, true},
                                                       {5.1f, false},
                                                       {6.9f, false},
                                                       {7.1f, true},
                                                       {9.9f, true},
                                                       {10.1f, false}}));
}

struct LookCase {
  Vec3 from;
  Vec3 target;
  float degrees;
};

class LookAtTheBoss : public testing::TestWithParam<LookCase> {};

TEST_P(LookAtTheBoss, TurnsItsUpwardAxisToThePointAboveTheBoss) {
  World world;
  GameObject* session = world.CreateObject("MainController");
  auto* controller = session->AddComponent<MainController>();
  GameObject* boss = world.CreateObject("Boss");
  // The post aims half a unit above the boss, so the boss is set that much lower and the aim point
  // becomes the target of the case.
  boss->SetPosition(GetParam().target - Vec3{0, 0.5f, 0});
  controller->bossTarget.Reset(boss);
  GameObject* lookout = world.CreateObject("Lookout");
  lookout->SetPosition(GetParam().from);
  lookout->AddComponent<LootAtBoss>();
  GameObject* pennant = world.CreateObject("Pennant", lookout);
  pennant->SetLocalPosition({0, 1, 0});
  pennant->AddComponent<DontRotate>();
  world.Step();
  // Angles count counterclockwise from straight up: a target directly above gives 0, one to the
  // left 90, one up and to the right at (2, 2) gives -45.
  EXPECT_NEAR(lookout->Rotation().ZDegrees(), GetParam().degrees, 1e-3f);
  // The pennant keeps its place on the turning post but stays upright.
  EXPECT_NEAR(Distance(pennant->Position(), lookout->TransformPoint({0, 1, 0})), 0, 1e-4f);
  EXPECT_NEAR(pennant->Rotation().ZDegrees(), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Places, LookAtTheBoss,
                         testing::Values(LookCase{{1, -3, 0}, {1, 4, 0}, 0},
                                         LookCase{{0, 0, 0}, {-2, 0, 0}, 90},
                                         LookCase{{0, 0, 0}, {2, 2, 0}, -45}));

TEST_F(BossFamily, ATwoPointWalkerFacesItsWayAndShrinksItsFrog) {
  GameObject* beetle = play.world.Instantiate("Eme_Bottom");
  auto* eme = beetle->GetComponent<MovingEme>();
  auto* skeleton = beetle->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(eme->points.haidiem);
  std::vector<bool> mirroredOnLeaving;
  Vec3 heading = eme->nextPos;
  for (int frame = 0; frame < 20 * FPS; ++frame) {
    play.Step();
    // A change of goal marks the turn at an end point, so the mirroring is checked on the very
    // frame the walker leaves.
    if (!(eme->nextPos == heading)) {
      heading = eme->nextPos;
      mirroredOnLeaving.push_back(skeleton->flipX);
      // Toward pos2 unmirrored, toward pos1 mirrored.
      EXPECT_EQ(skeleton->flipX, heading == eme->points.pos1);
    }
  }
  EXPECT_GE(mirroredOnLeaving.size(), 3u);

  GameObject* pad = play.world.Instantiate("Pad_Left");
  // The scale in z is part of the expected value: it is 0, not 0.75.
  EXPECT_EQ(pad->Find("Frog")->LocalScale(), (Vec3{0.75f, 0.75f, 0}));
}

TEST(BossFamilyLevel, ALevelNamingNoSceneryForItsSceneryIsRefused) {
  PlayHarness play;
  const TempDir folder;
  const std::filesystem::path file = folder / "scenery.json";
  WriteText(file,
            R"({"paths": "ChainShort", "attacks": [{"listBalls": "1"}], "scenery": ["Sphere1"]})");
  EXPECT_FALSE(play.Launch(file));
  EXPECT_NE(play.error.find(file.string() + ": field \"scenery[0]\""), std::string::npos)
      << play.error;
}

}  // namespace
