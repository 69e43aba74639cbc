#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bosses/Boss1.h"
#include "bosses/Boss3.h"
#include "bosses/FireTower.h"
#include "bosses/Flowerboster.h"
#include "bosses/Flowerdan.h"
#include "bosses/HoaBooter.h"
#include "chain/GameState.h"
#include "chain/LevelLoader.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "engine/Animator.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "scenes/HazardTemplates.h"
#include "session/BallShooter.h"
#include "support/PlayHarness.h"

namespace {

constexpr float FRAME = 1.0f / World::FRAMES_PER_SECOND;

int FlyingEntries() {
  return int(
      std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Flying));
}

bool Fired(const GameObject& hazard) {
  const auto* animator = hazard.GetComponent<Animator>();
  return animator && (animator->IsTriggerSet("fire") || animator->IsInState("fire"));
}

std::vector<Sphere*> FlyingBalls(const World& world) {
  std::vector<Sphere*> flying;
  for (Sphere* ball : world.FindObjectsOfType<Sphere>()) {
    if (ball->status == SphereStatus::Flying) {
      flying.push_back(ball);
    }
  }
  return flying;
}

// ---- the ball thrower -----------------------------------------------------------------------

class Thrower : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(play.LaunchAndSetUp("hazard_thrower.json")) << play.error;
    thrower = play.world.FindObjectOfType<Boss1>();
    ASSERT_NE(thrower, nullptr);
  }
  // Steps until the thrower sets "fire" off, at most `seconds`; the seconds that took.
  float StepUntilFired(float seconds) {
    float waited = 0;
    while (!Fired(*thrower->gameObject()) && waited < seconds) {
      play.Step();
      waited += FRAME;
    }
    return waited;
  }

  PlayHarness play;
  Boss1* thrower = nullptr;
};

TEST_F(Thrower, TakesTheRecordsSettingsAndThrowsARealBallDownIntoTheCone) {
  EXPECT_EQ(thrower->gameObject()->Position(), (Vec3{0, 3, 0}));
  EXPECT_FLOAT_EQ(thrower->fireInterval, 2);
  EXPECT_EQ(thrower->ballType, SphereType::Sphere2);

  // The first throw waits one interval from creation; the ball leaves half a second later.
  const float firstThrow = StepUntilFired(3);
  EXPECT_NEAR(firstThrow, 2, 3 * FRAME);
  EXPECT_TRUE(FlyingBalls(play.world).empty());
  play.Step(int(Boss1::THROW_DELAY / FRAME) + 1);
  const std::vector<Sphere*> flying = FlyingBalls(play.world);
  ASSERT_EQ(flying.size(), 1u);
  const Sphere& ball = *flying[0];
  EXPECT_EQ(ball.type, SphereType::Sphere2);
  EXPECT_EQ(FlyingEntries(), 1);
  // Within 60 degrees of straight down, leaving from the machine's chute.
  EXPECT_NEAR(ball.flyingDirection.Length(), 1, 1e-4f);
  EXPECT_LE(ball.flyingDirection.y, -0.49f);
  EXPECT_LT(ball.gameObject()->Position().y, 3);

  // It flies like a shot: off the board it goes, and its flight with it.
  EXPECT_TRUE(play.StepUntil([&] { return FlyingEntries() == 0; }, 3 * 60));
}

TEST_F(Thrower, HoldsWhileTheBoardIsBusyOrPausedAndThrowsTheFrameItCalms) {
  struct Hold {
    const char* what;
    void (*begin)();
    void (*end)();
  };
  const Hold holds[] = {
      {"a shot in flight", [] { GameState::BeginFlying(); }, [] { GameState::EndFlying(); }},
      {"a covering dialog", [] { GameState::pauseGame = true; },
       [] { GameState::pauseGame = false; }},
  };
  for (const Hold& hold : holds) {
    SCOPED_TRACE(hold.what);
    hold.begin();
    // Well past the due throw, nothing is thrown.
    EXPECT_GE(StepUntilFired(thrower->fireInterval + 1.5f), thrower->fireInterval + 1.5f);
    hold.end();
    play.Step();
    EXPECT_TRUE(Fired(*thrower->gameObject()))
        << "no throw in the first frame (" << FRAME << " s) after the board calmed";
    // Let the thrown ball leave the board before the next hold.
    ASSERT_TRUE(play.StepUntil(
        [&] { return FlyingEntries() == 0 && !Fired(*thrower->gameObject()); }, 4 * 60));
  }
}

TEST_F(Thrower, BallDueWhileTheBoardIsBusyLeavesTheFrameItCalms) {
  thrower->Throw();
  play.Step(int(Boss1::THROW_DELAY / FRAME) - 3);
  GameState::BeginReversing();  // a gap closing as the ball was due
  play.Step(60);
  EXPECT_TRUE(FlyingBalls(play.world).empty());
  GameState::EndReversing();
  play.Step();
  EXPECT_EQ(FlyingBalls(play.world).size(), 1u);
}

// ---- the towers -----------------------------------------------------------------------------

class Towers : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_TRUE(play.LaunchAndSetUp("hazard_towers.json")) << play.error; }
  PlayHarness play;
};

TEST_F(Towers, FireTowerAtThreeAimingAlongXSendsItsFireToTenOnX) {
  Boss3* tower = play.world.FindObjectOfType<Boss3>();
  ASSERT_NE(tower, nullptr);
  EXPECT_FLOAT_EQ(tower->fireSpeed, 5);
  EXPECT_FLOAT_EQ(tower->fireInterval, 3);
  const Vec3 target = tower->TargetFor(0);
  EXPECT_NEAR(target.x, 10, 1e-4f);
  EXPECT_NEAR(target.y, 0, 1e-4f);

  GameObject* shot = tower->Throw(0);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->tag, "Boss3Fire");
  const Ref<GameObject> live(shot);
  Vec3 last = shot->Position();
  // Measured from the world's origin: seven units from the tower, wherever its muzzle is.
  while (live) {
    last = live->Position();
    play.Step();
  }
  EXPECT_NEAR(last.x, 10, 1e-3f);
  EXPECT_NEAR(last.y, 0, 1e-3f);
}

TEST_F(Towers, RecordTowerKeepsItsIntervalAndIceTowersThrowEveryFourSeconds) {
  // When each shot first appeared, by tag.
  std::map<std::string, std::vector<float>> thrown;
  std::set<std::uint64_t> seen;
  const float towersStart = play.world.Time();
  for (int frame = 0; frame < 13 * 60; ++frame) {
    play.Step();
    for (const char* tag : {"Boss3Fire", "IceFire"}) {
      for (const GameObject* shot : play.world.FindAllWithTag(tag)) {
        if (seen.insert(shot->Id()).second) {
          thrown[tag].push_back(play.world.Time() - towersStart);
        }
      }
    }
  }
  // The fire tower every 3 s as its record says; each of the two ice towers every 4 s,
  // though the ice tower's own interval would be 3.
  const std::vector<float>& fire = thrown["Boss3Fire"];
  ASSERT_EQ(fire.size(), 4u);
  const std::vector<float>& ice = thrown["IceFire"];
  ASSERT_EQ(ice.size(), 6u);
  for (std::size_t i = 1; i < fire.size(); ++i) {
    EXPECT_NEAR(fire[i] - fire[i - 1], 3, 2 * FRAME);
  }
  for (std::size_t i = 2; i < ice.size(); ++i) {
    EXPECT_NEAR(ice[i] - ice[i - 2], FireTower::PERIOD, 2 * FRAME);
  }
  EXPECT_NEAR(ice[0], FireTower::PERIOD, 4 * FRAME);  // the board comes a frame after the session

  // The snapshot lists the towers and their shots.
  const nlohmann::json snapshot = Snapshot(play.world);
  std::multiset<std::string> kinds;
  for (const auto& boss : snapshot["bosses"]) {
    kinds.insert(boss["kind"].get<std::string>());
    EXPECT_EQ(boss["position"].size(), 3u);
  }
  EXPECT_EQ(kinds, (std::multiset<std::string>{"Boss3", "FireTower", "FireTower"}));
  for (const auto& shot : snapshot["projectiles"]) {
    const std::string tag = shot["tag"];
    EXPECT_TRUE(tag == "Boss3Fire" || tag == "IceFire") << tag;
  }
}

// ---- the flowers ----------------------------------------------------------------------------

class Flowers : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(play.LaunchAndSetUp("hazard_plain.json")) << play.error;
    flower = play.world.Instantiate(FALLING_FLOWER, {-4, 6, 0})->GetComponent<HoaBooter>();
    flower->dixuong = 0;
    flower->velocity = {0.3f, -2, 0};
    target = play.world.CreateObject("Target");
    target->SetPosition({2, -2, 0});
    flower->target.Reset(target);
    cannon = BallShooter::instance.Get();
    ASSERT_NE(cannon, nullptr);
    play.Step(30);  // the cannon fills its seats
  }

  // A flying ball dropped onto `at`, as a shot would arrive there.
  Sphere* FlyingBallAt(const Vec3& at) {
    GameObject* obj = play.world.Instantiate("Sphere1", at);
    Sphere* ball = obj->GetComponent<Sphere>();
    ball->flyingDirection = {0, 0, 0};
    ball->Fly();
    return ball;
  }

  SphereType CannonBall() const {
    const Sphere* current = cannon->slots[0].sphere.Get();
    return current ? current->type : SphereType::Trace;
  }

  PlayHarness play;
  HoaBooter* flower = nullptr;
  GameObject* target = nullptr;
  BallShooter* cannon = nullptr;
};

TEST_F(Flowers, FallingShotSettlesTheFrameItsMarkerReachesTheHeightAndIsUnarmedUntilThen) {
  Flowerboster* shot =
      play.world.Instantiate(FLOWERBOSTER, {0, 2, 0})->GetComponent<Flowerboster>();
  ASSERT_NE(shot, nullptr);
  const GameObject& marker = *shot->vitridung;
  GameObject& obj = *shot->gameObject();
  bool settled = false;
  for (int frame = 0; frame < 120 && !settled; ++frame) {
    const Vec3 before = obj.Position();
    const bool markerDown = marker.Position().y <= flower->dixuong;
    play.Step();
    if (markerDown) {
      // Stops dead where it was, flattened to z 0, and armed.
      EXPECT_TRUE(shot->nobom);
      EXPECT_TRUE(FlowerLink::flowerbosterNobom);
      EXPECT_EQ(obj.Position(), (Vec3{before.x, before.y, 0}));
      settled = true;
    } else {
      SCOPED_TRACE(frame);
      EXPECT_FALSE(shot->nobom);
      EXPECT_FALSE(FlowerLink::flowerbosterNobom);
      EXPECT_NEAR(obj.Position().x - before.x, 0.3f * FRAME, 1e-5f);
      EXPECT_NEAR(obj.Position().y - before.y, -2 * FRAME, 1e-5f);
      EXPECT_NEAR(obj.Position().z - before.z, Flowerboster::FALL_Z_SPEED * FRAME, 1e-5f);
    }
  }
  ASSERT_TRUE(settled);
  const Vec3 rest = obj.Position();
  play.Step(30);
  EXPECT_EQ(obj.Position(), rest);
  EXPECT_TRUE(shot->nobom);
}

TEST_F(Flowers, HomingShotIsArmedOnlyOnTheFlowersTarget) {
  Flowerdan* shot = play.world.Instantiate(FLOWERDAN, {2, 1, 0})->GetComponent<Flowerdan>();
  ASSERT_NE(shot, nullptr);
  const float seconds = 3 / shot->speed;
  play.Step(int(seconds / FRAME) - 2);
  EXPECT_FALSE(shot->nobom);
  EXPECT_GT(shot->gameObject()->Position().y, -2);
  play.Step(4);
  EXPECT_LE(Distance(shot->gameObject()->Position(), target->Position()), 0.00001f);
  EXPECT_TRUE(shot->nobom);
  EXPECT_TRUE(FlowerLink::flowerdanNobom);
}

// Either kind of flower shot, by its template.
class FlowerShots : public Flowers, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlowerShots, UnarmedShotsLetBallsPassAndArmedOnesTurnIntoTheCannonsBomb) {
  const bool falling = std::string(GetParam()) == FLOWERBOSTER;
  GameObject* shot = play.world.Instantiate(GetParam(), falling ? Vec3{0, 3, 0} : Vec3{2, 2, 0});
  const Ref<GameObject> live(shot);
  ASSERT_NE(CannonBall(), SphereType::Bomb);

  // On its way: a ball flies through it.
  Sphere* passing = FlyingBallAt(shot->Position());
  play.Step(2);
  EXPECT_EQ(passing->status, SphereStatus::Flying);
  EXPECT_TRUE(live);
  EXPECT_NE(CannonBall(), SphereType::Bomb);
  play.world.Destroy(passing->gameObject());
  GameState::EndFlying();

  // Settled: the next ball to touch it bursts there and the cannon's ball becomes a bomb.
  ASSERT_TRUE(
      play.StepUntil([&] { return live && live->GetComponent<FlowerShot>()->nobom; }, 4 * 60));
  Sphere* hitting = FlyingBallAt(live->Position());
  play.Step(2);
  EXPECT_FALSE(live);
  EXPECT_NE(hitting->status, SphereStatus::Flying);
  EXPECT_EQ(FlyingEntries(), 0);
  EXPECT_TRUE(play.StepUntil([&] { return CannonBall() == SphereType::Bomb; }, 60));
  EXPECT_FALSE(falling ? FlowerLink::flowerbosterNobom : FlowerLink::flowerdanNobom);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, FlowerShots, ::testing::Values(FLOWERBOSTER, FLOWERDAN));

TEST_F(Flowers, FlowerShoutsAndReleasesAShotFromItsMouthEveryDelayAndAHalf) {
  // A flower of its own, started with this delay.
  HoaBooter* timed = play.world.Instantiate(FALLING_FLOWER, {3, 6, 0})->GetComponent<HoaBooter>();
  timed->delayBeforeFiring = 1;
  flower->gameObject()->SetActive(false);
  const Vec3 mouth = timed->gameObject()->Find("Danposi")->Position();
  const auto* skeleton = timed->gameObject()->GetComponent<SkeletonAnimation>();
  std::vector<float> shouts, releases;
  std::set<std::uint64_t> seen;
  const float start = play.world.Time();
  std::string was = skeleton->GetCurrent(0);
  for (int frame = 0; frame < int(3.2f / FRAME); ++frame) {
    play.Step();
    const std::string now = skeleton->GetCurrent(0);
    if (now == "ban" && was != "ban") {
      shouts.push_back(play.world.Time() - start);
    }
    was = now;
    for (const GameObject* shot : play.world.FindAllWithTag("Key")) {
      if (seen.insert(shot->Id()).second) {
        releases.push_back(play.world.Time() - start);
        EXPECT_NEAR(shot->Position().x, mouth.x, 0.1f);
      }
    }
  }
  ASSERT_EQ(shouts.size(), 2u);
  ASSERT_EQ(releases.size(), 2u);
  // The first shout after the delay; each shot half a second after its shout; one cycle is
  // the delay and the half second, and the frame in which the flower sees it may shoot.
  EXPECT_NEAR(shouts[0], 1, 2 * FRAME);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(releases[i] - shouts[i], HoaBooter::RELEASE_DELAY, FRAME);
  }
  EXPECT_NEAR(shouts[1] - shouts[0], 1.5f + FRAME, FRAME / 2);
  EXPECT_NEAR(releases[1] - releases[0], 1.5f + FRAME, FRAME / 2);
  // After the shout it goes back to its idle loop.
  EXPECT_EQ(skeleton->GetCurrent(0), "idle");
}

// ---- refused records ------------------------------------------------------------------------

TEST(HazardRecord, OutOfRangeSettingsAreRefusedNamingFileAndField) {
  struct Case {
    const char* record;
    const char* field;
  };
  const Case cases[] = {
      {R"("boss1": true, "boss1_FireInterval": -1)", "boss1_FireInterval"},
      {R"("boss1": true, "boss1_FireInterval": 0.1)", "boss1_FireInterval"},
      {R"("boss1": true, "boss1_FireInterval": 100000)", "boss1_FireInterval"},
      {R"("boss1": true, "boss1_ballType": "Pusher")", "boss1_ballType"},
      {R"("boss1": true, "boss1_ballType": "Trace")", "boss1_ballType"},
      // Thrown from off the board, a ball would fly for ever and hold the cannon.
      {R"("boss1": true, "boss1_Position": [7, 0])", "boss1_Position"},
      {R"("boss1": true, "boss1_Position": [0, -11])", "boss1_Position"},
      {R"("boss3": true, "boss3_FireInterval": -2)", "boss3_FireInterval"},
      {R"("boss3": true, "boss3_FireInterval": 1e9)", "boss3_FireInterval"},
      {R"("boss3": true, "boss3_FireSpeed": 0)", "boss3_FireSpeed"},
      {R"("boss3": true, "boss3_FireSpeed": -3)", "boss3_FireSpeed"},
      {R"("boss3": true, "boss3_FireSpeed": 1000)", "boss3_FireSpeed"},
  };
  const std::string waves = R"("paths": "ChainLine", "attacks": [{"listBalls": "1 2"}])";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const LevelLoadResult result =
        ParseLevelRecord("{" + waves + ", " + c.record + "}", "Level_77.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error.rfind("Level_77.json: field \"" + std::string(c.field) + "\"", 0), 0u)
        << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
  // The same numbers are fine for a hazard the level does not ask for, and the defaults and
  // the edges of the ranges load.
  for (const char* fine :
       {R"("boss1_FireInterval": -1, "boss3_FireSpeed": 0)", R"("boss1": true, "boss3": true)",
        R"("boss1": true, "boss1_FireInterval": 0.5, "boss1_Position": [5.8, -10])",
        R"("boss3": true, "boss3_FireInterval": 3600, "boss3_FireSpeed": 100)"}) {
    SCOPED_TRACE(fine);
    const LevelLoadResult result = ParseLevelRecord("{" + waves + ", " + fine + "}", "x.json");
    EXPECT_TRUE(result.Ok()) << result.error;
  }
}

}  // namespace
