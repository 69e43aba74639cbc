/*
 * Exercises collectable items, the rain of bombs and the footer booster buttons, mostly on a scene
 * built from templates without real chains. Tests place balls by hand, fire the cannon or call the
 * contact handler directly, step the world, and then read shared state: the game-state stack, the
 * pausing flag, the rain counter and the saved booster stock. A recurring check is that a flight
 * pushed on the stack is ended exactly once. Objects need a step after creation before they have
 * started, so many tests step before they act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "scenes/CannonTemplates.h"
#include "scenes/GameTemplates.h"
#include "scenes/ItemTemplates.h"
#include "scenes/ItemViews.h"
#include "session/BallShooter.h"
#include "session/BoosterFollower.h"
#include "session/BoosterNumber.h"
#include "session/FooterBooster.h"
#include "session/Item.h"
#include "session/ItemSpawner.h"
#include "session/MainController.h"
#include "session/RainOfBombs.h"
#include "session/SpawnAndMoveObjects.h"
#include "session/SpriteDisplay.h"
#include "shell/CorvaneUtils.h"
#include "shell/UICamera.h"
#include "shell/UiText.h"
#include "support/PlayHarness.h"

namespace {

using Type = SphereType;
using Status = SphereStatus;
using Booster = BallBoosterType;

// Length of one step in seconds, used as slack where a timer can only run out on a frame boundary.
constexpr float FRAME = 1.0f / World::FRAMES_PER_SECOND;
// Straight above the cannon's mouth: a shot fired at BOARD_POINT passes through it.
constexpr Vec3 ON_THE_LINE_OF_FIRE{0, -3, -0.3f};
constexpr Vec3 BOARD_POINT{0, 5, 0};
// Off the line of fire: nothing fired reaches it.
constexpr Vec3 ASIDE{3, 5, -0.3f};

// Counts entries rather than asking for the current state: several flights can be on the stack at
// once, and one that is leaked or ended twice shows up in the number.
int FlyingEntries() {
  return int(
      std::count(GameState::states.begin(), GameState::states.end(), GameState::State::Flying));
}

// Compares axis by axis, so the tolerance bounds each component and not the distance.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What the shot's own side does when it touches an item: its flight ends and it bursts.
void ShotSideTouchesItem(Sphere& shot) {
  // A ball no longer marked as flying is left alone, so if the item took the shot first, no second
  // Flying entry is popped.
  if (shot.status == Status::Flying) {
    GameState::EndFlying();
    shot.Explode();
  }
}

// A play scene without chains: the game's and the items' templates, the template registry,
// and the interface camera, fitted to the design area.
class ItemsTest : public ::testing::Test {
 public:
  // Game state lives in static members that outlast a fixture, so it is reset first; the templates
  // are registered before any test instantiates one by name.
  void SetUp() override {
    GameState::Init();
    RegisterGameTemplates(world.templates());
    RegisterItemTemplates(world.templates());
    utils = world.CreateObject("MonoUtils")->AddComponent<MonoUtils>();
    FillMonoUtils(*utils);
    FillItemNames(*utils);
    camera = world.CreateObject("UICamera")->AddComponent<UICamera>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
    }
  }
  // Rounds to the nearest whole frame, so a wait can be up to half a frame short or long. Checks
  // close to a limit leave a frame or a tenth of a second of room.
  void StepSeconds(float seconds) { Step(int(std::lround(seconds * World::FRAMES_PER_SECOND))); }
  // Tests the condition before each step and once more after the last, so one that is already true
  // costs no frame and one that turns true on the final step still counts.
  template <class Done>
  bool StepUntil(Done done, float maxSeconds) {
    for (int i = 0; i < int(maxSeconds * World::FRAMES_PER_SECOND); ++i) {
      if (done()) {
        return true;
      }
      world.Step();
    }
    return done();
  }

  // A fatal assertion here returns from this helper alone, not from the test that called it. The
  // step is needed before slot 0 holds a ball.
  void AddCannon() {
    world.Instantiate(CANNON_ROOT);
    shooter = BallShooter::instance.Get();
    ASSERT_NE(shooter, nullptr);
    Step();
    ASSERT_NE(CurrentBall(), nullptr);
  }
  // Slot 0 holds the ball that is fired next, slot 1 the one waiting behind it.
  Sphere* CurrentBall() const { return shooter->slots[0].sphere.Get(); }
  Sphere* NextBall() const { return shooter->slots[1].sphere.Get(); }
  // Fires the current ball straight up; returns it.
  Sphere* Fire() {
    // Taken before shooting, because the slot may hold another ball afterwards.
    Sphere* shot = CurrentBall();
    shooter->Shoot(BOARD_POINT);
    EXPECT_EQ(shot->status, Status::Flying);
    return shot;
  }

  // An unknown template records a failure that names it and yields null; it does not stop the
  // test.
  Item* AddItem(const char* name, const Vec3& at) {
    GameObject* obj = world.Instantiate(name, at);
    EXPECT_NE(obj, nullptr) << name;
    return obj ? obj->GetComponent<Item>() : nullptr;
  }

  // A ball standing on the board: no path, no trigger volume, so nothing but a test touches it.
  Sphere* AddStillBall(const Vec3& at) {
    GameObject* obj = world.CreateObject("StillBall");
    obj->tag = "Sphere";
    obj->SetPosition(at);
    return obj->AddComponent<Sphere>();
  }
  // The default step lays the balls side by side along x: Row(4, {-1, 0, 0}) puts them at x = -1,
  // -0.48, 0.04 and 0.56.
  std::vector<Sphere*> Row(int count, Vec3 first, Vec3 step = {0.52f, 0, 0}) {
    std::vector<Sphere*> balls;
    for (int i = 0; i < count; ++i) {
      balls.push_back(AddStillBall(first + step * float(i)));
    }
    return balls;
  }
  // A path controller with a fixed set of balls that never moves or spawns: a board to aim at.
  SphereController* AddStillPath(int index, const std::vector<Vec3>& balls) {
    auto* path = world.CreateObject("StillPath")->AddComponent<SphereController>();
    path->enabled = false;
    path->index = index;
    for (const Vec3& at : balls) {
      path->spheres.push_back(AddStillBall(at));
    }
    return path;
  }

  std::vector<GameObject*> RainBombs() const {
    std::vector<GameObject*> bombs;
    // A bomb marked for destruction can still be in the object list, so it is filtered out;
    // otherwise the count would not match the flying entries.
    for (GameObject* obj : world.Objects()) {
      if (obj->name == RAIN_BOMB && !obj->IsDestroying()) {
        bombs.push_back(obj);
      }
    }
    return bombs;
  }

  // The button is found by the name "Booster" followed by the kind's text, so the footer template
  // and ToString have to agree.
  FooterBooster* AddFooter(Booster kind) {
    GameObject* footer = world.Instantiate(FOOTER);
    Step();  // the counters and buttons start
    GameObject* button = footer->Find("Booster" + std::string(ToString(kind)));
    EXPECT_NE(button, nullptr);
    return button ? button->GetComponent<FooterBooster>() : nullptr;
  }

  World world;
  MonoUtils* utils = nullptr;
  UICamera* camera = nullptr;
  // Null until AddCannon has run, so CurrentBall, NextBall and Fire need that call first.
  BallShooter* shooter = nullptr;
};

// ---- spawning -------------------------------------------------------------------------------

class SpawningTest : public ItemsTest {
 protected:
  // Reports a burst of these balls to the spawner. The item count and the time of the last item
  // are the fixture's own variables, which the spawner updates, so a test can rewind them to begin
  // a fresh trial.
  GameObject* Explode(const std::vector<Sphere*>& balls, const ItemConfig& config = {}) {
    return ItemSpawner::SpawnRandomItem(world, config, balls, numItems, lastItemTime);
  }

  int numItems = 0;
  float lastItemTime = 0;
};

TEST_F(SpawningTest, FourBallsMakeAnItemOnlyWithADrawOfThirtyOrLess) {
  const std::vector<Sphere*> balls = Row(4, {-1, 0, 0});
  StepSeconds(ItemConfig{}.gapTime);
  int created = 0, refused = 0;
  for (int trial = 0; trial < 300; ++trial) {
    // Resetting the count and placing the last item a full gap before time zero keeps the item
    // limit and the gap from refusing, which leaves the draw to decide.
    numItems = 0;
    lastItemTime = -ItemConfig{}.gapTime;
    // A copy of the random source shows the spawner's next number without consuming it, so the
    // outcome is known beforehand: a draw of 30 must make an item, 31 must not.
    RandomSource peek = world.random;
    const int draw = peek.Range(0, 100);
    GameObject* item = Explode(balls);
    ASSERT_EQ(item != nullptr, draw <= 30) << "draw " << draw;
    EXPECT_EQ(numItems, draw <= 30 ? 1 : 0);
    if (item) {
      ++created;
      world.DestroyImmediate(item);
    } else {
      ++refused;
    }
  }
  // Draws run from 0 to 99, so 31 in 100 pass: about 93 of the 300 trials create and 207 refuse.
  // The bounds are loose and mainly show that both outcomes were met.
  EXPECT_GT(created, 50);
  EXPECT_GT(refused, 150);
}

TEST_F(SpawningTest, ThreeBallsNeverMakeAnItemAndDrawNothing) {
  const std::vector<Sphere*> balls = Row(3, {-1, 0, 0});
  StepSeconds(ItemConfig{}.gapTime);
  for (int trial = 0; trial < 100; ++trial) {
    RandomSource peek = world.random;
    EXPECT_EQ(Explode(balls), nullptr);
    // The two sources give the same next number only if the spawner took nothing. The comparison
    // advances the real source, which is why the copy is renewed for each trial.
    EXPECT_EQ(world.random.NextU64(), peek.NextU64());
  }
  EXPECT_EQ(numItems, 0);
}

TEST_F(SpawningTest, AtMostFiveItemsAtLeastElevenSecondsApart) {
  ItemConfig config;
  config.randomCoef = 100;  // every draw passes
  const std::vector<Sphere*> balls = Row(5, {-1, 0, 0});
  // The first gap runs from the start of the level.
  StepSeconds(config.gapTime - 0.5f);
  // Refused for being half a second early, although every draw passes. The refusal must not touch
  // the count or the time, or the first item below would not be number 1.
  EXPECT_EQ(Explode(balls, config), nullptr);
  StepSeconds(0.5f);
  for (int item = 1; item <= config.maxItems; ++item) {
    SCOPED_TRACE(item);
    GameObject* made = Explode(balls, config);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(numItems, item);
    EXPECT_FLOAT_EQ(lastItemTime, world.Time());
    // The middle ball (index n div 2), a little nearer the viewer.
    ExpectNear(made->Position(), balls[2]->gameObject()->Position() - Vec3(0, 0, 0.3f));
    // The object carries its template's name, which ties it to the list of item names.
    EXPECT_NE(std::find(utils->items.begin(), utils->items.end(), made->name), utils->items.end());
    world.DestroyImmediate(made);

    // Refused straight away, and again one frame before the gap is over; the step that follows
    // completes the gap for the next round.
    EXPECT_EQ(Explode(balls, config), nullptr);
    StepSeconds(config.gapTime - FRAME);
    EXPECT_EQ(Explode(balls, config), nullptr);
    Step();
  }
  // The gap has passed by now, so it is the item limit that refuses.
  EXPECT_EQ(Explode(balls, config), nullptr);
  EXPECT_EQ(numItems, config.maxItems);
}

TEST_F(SpawningTest, SpotNearTheEdgeMakesNothingButCounts) {
  ItemConfig config;
  config.randomCoef = 100;
  // One ball is enough here, and with index 1 div 2 = 0 it is also the middle one, so its position
  // is the item's spot.
  config.minExplodeBalls = 1;
  ASSERT_GT(camera->width, 0);
  const float w = camera->width, h = camera->height;
  struct Spot {
    Vec3 at;
    bool created;
  };
  // Width and height are measured from the centre. The margin is 0.3 at the sides and 1 at the top
  // and bottom: x = w - 0.31 is just inside and makes an item, x = -(w - 0.29) lies 0.01 too close
  // to the edge and does not.
  for (const Spot spot : {Spot{{w - 0.31f, 0, 0}, true}, Spot{{-(w - 0.29f), 0, 0}, false},
                          Spot{{0, h - 1.01f, 0}, true}, Spot{{0, -(h - 0.99f), 0}, false}}) {
    SCOPED_TRACE(std::to_string(spot.at.x) + ", " + std::to_string(spot.at.y));
    numItems = 0;
    lastItemTime = world.Time() - config.gapTime;
    GameObject* made = Explode({AddStillBall(spot.at)}, config);
    EXPECT_EQ(made != nullptr, spot.created);
    EXPECT_EQ(numItems, 1);
    EXPECT_FLOAT_EQ(lastItemTime, world.Time());
    // Either way the gap starts again.
    EXPECT_EQ(Explode({AddStillBall({0, 0, 0})}, config), nullptr);
    if (made) {
      world.DestroyImmediate(made);
    }
  }
}

// ---- item life ------------------------------------------------------------------------------

TEST_F(ItemsTest, UntouchedItemGoesTenSecondsAfterItStarts) {
  // A Ref turns false once its object is gone, so it can be tested after the item has been
  // destroyed, where a plain pointer would dangle.
  const Ref<Item> item(AddItem(ITEM_BOMB, ASIDE));
  // The item starts in this step and its lifetime runs from there; the two checks then sit 0.1 s
  // before and 0.1 s after the limit.
  Step();
  StepSeconds(Item::LIFETIME - 0.1f);
  EXPECT_TRUE(item);
  StepSeconds(0.2f);
  EXPECT_FALSE(item);
}

TEST_F(ItemsTest, ItemIgnoresBallsThatAreNotFlying) {
  Item* item = AddItem(ITEM_PAUSE, ASIDE);
  Step();
  Sphere* rolling = AddStillBall(ASIDE);
  // Has the ball's tag but no Sphere component, so the handler must cope with a lookup that finds
  // nothing.
  GameObject* notABall = world.CreateObject("Other");
  notABall->tag = "Sphere";
  item->OnTriggerEnter(*rolling->gameObject());
  item->OnTriggerEnter(*notABall);
  EXPECT_FALSE(item->IsCollected());
  EXPECT_FALSE(SphereController::isPausing);
}

// Every kind, collected by a real shot: the shot goes, the item goes shortly after, its action
// runs, and exactly one flying entry is ended (another flight under way keeps its entry).
struct KindCase {
  const char* item;
  // Runs on the same fixture after the item has gone; the fixture's members are public so that
  // these lambdas can reach them.
  std::function<void(ItemsTest&)> check;
};

// gtest finds this by argument-dependent lookup when it prints the parameter; without it a failure
// would show the struct as raw bytes.
void PrintTo(const KindCase& kind, std::ostream* os) {
  *os << kind.item;
}

class EveryKind : public ItemsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, ShotCollectsItAndItsFlightEndsOnce) {
  AddCannon();
  const Ref<Item> item(AddItem(GetParam().item, ON_THE_LINE_OF_FIRE));
  Step();
  const Ref<Sphere> shot(Fire());
  // Makes two Flying entries on the stack. Ending the shot's flight twice would take this one too,
  // and the count of 1 below would fail.
  GameState::BeginFlying();  // some other flight
  // Stops on either collection or loss; the assertion after it then tells an item that was
  // collected from one that vanished.
  ASSERT_TRUE(StepUntil([&] { return !item || item->IsCollected(); }, 1));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->flyingSphere.Get(), shot.Get());
  // The shot is used up (gone, or bursting away).
  EXPECT_TRUE(!shot || shot->status == Status::Destroyed);
  // A collected item stays for a short while; the extra frame covers the step in which it is
  // removed.
  StepSeconds(Item::COLLECTED_LINGER + FRAME);
  EXPECT_FALSE(item);
  Step(2);
  EXPECT_EQ(FlyingEntries(), 1);
  GetParam().check(*this);
  // A bursting shot may need its whole explosion time to disappear, so its reference is checked
  // last.
  StepSeconds(Sphere::EXPLODE_TIME);
  EXPECT_FALSE(shot);
}

INSTANTIATE_TEST_SUITE_P(
    Items, EveryKind,
    ::testing::Values(
        KindCase{ITEM_BOMB,
                 [](ItemsTest& t) {
                   EXPECT_EQ(t.CurrentBall()->type, Type::Bomb);
                   EXPECT_TRUE(IsOrdinaryColor(t.NextBall()->type));
                 }},
        KindCase{ITEM_COLOR,
                 [](ItemsTest& t) {
                   EXPECT_EQ(t.CurrentBall()->type, Type::Color);
                   EXPECT_TRUE(IsOrdinaryColor(t.NextBall()->type));
                 }},
        KindCase{ITEM_MULTI_COLOR,
                 [](ItemsTest& t) {
                   // Fills both slots, unlike the bomb and colour items, which leave an ordinary
                   // ball in slot 1.
                   EXPECT_EQ(t.CurrentBall()->type, Type::MultiColor);
                   EXPECT_EQ(t.NextBall()->type, Type::MultiColor);
                 }},
        KindCase{ITEM_PAUSE, [](ItemsTest&) { EXPECT_TRUE(SphereController::isPausing); }},
        KindCase{ITEM_BACKWARD, [](ItemsTest&) { EXPECT_TRUE(GameState::IsBackwarding()); }},
        KindCase{ITEM_RAIN_BOMB, [](ItemsTest& t) { EXPECT_EQ(t.utils->numDroppingBomb, 1); }},
        KindCase{ITEM_COIN,
                 [](ItemsTest& t) {
                   // This case checks for absence: the coin must cause none of the effects that
                   // the other kinds have.
                   EXPECT_TRUE(IsOrdinaryColor(t.CurrentBall()->type));
                   EXPECT_FALSE(SphereController::isPausing);
                   EXPECT_FALSE(GameState::IsBackwarding());
                   EXPECT_EQ(t.utils->numDroppingBomb, 0);
                 }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.item); });

// Both sides of a contact hear of it, in the order their volumes were made; whichever hears
// first, the item acts once and the shot's flight ends once.
class SidesTest : public ItemsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SidesTest, PickUpDoesNotDependOnWhichSideHearsFirst) {
  const bool itemFirst = GetParam();
  AddCannon();
  // Placed aside so that the fired shot does not reach it by itself; both handlers are called by
  // hand below to force the order.
  Item* item = AddItem(ITEM_BOMB, ASIDE);
  Step();
  Sphere* shot = Fire();
  GameState::BeginFlying();  // some other flight
  if (itemFirst) {
    item->OnTriggerEnter(*shot->gameObject());
    ShotSideTouchesItem(*shot);
  } else {
    // Here the shot has already ended its flight when the item hears of it. The item must still
    // accept the pick-up, without ending the other flight in its place.
    ShotSideTouchesItem(*shot);
    item->OnTriggerEnter(*shot->gameObject());
  }
  EXPECT_TRUE(item->IsCollected());
  Step(2);
  EXPECT_EQ(FlyingEntries(), 1);
  EXPECT_EQ(CurrentBall()->type, Type::Bomb);
}

INSTANTIATE_TEST_SUITE_P(Order, SidesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // The returned text becomes part of the test's name, where gtest
                           // expects letters and digits.
                           return std::string(info.param ? "ItemFirst" : "ShotFirst");
                         });

TEST_F(ItemsTest, BallEndedByAnotherTouchIsNotTheItems) {
  // An obstacle ball destroyed in the same contact step is no shot.
  AddCannon();
  Item* item = AddItem(ITEM_PAUSE, ASIDE);
  Step();
  Sphere* obstacle = AddStillBall(ASIDE);
  // Ended before the item hears of it, as in the shot-first order above, but this ball was never
  // fired and has no entry on the stack. Accepting it would start a pause nobody earned.
  obstacle->MyDestroy();
  item->OnTriggerEnter(*obstacle->gameObject());
  EXPECT_FALSE(item->IsCollected());
  EXPECT_FALSE(SphereController::isPausing);
  EXPECT_TRUE(GameState::IsNormal());
}

TEST_F(ItemsTest, ItemIsCollectedOnceEvenIfTouchedAgain) {
  AddCannon();
  Item* item = AddItem(ITEM_PAUSE, ASIDE);
  Step();
  Sphere* shot = Fire();
  item->OnTriggerEnter(*shot->gameObject());
  GameObject* second = world.Instantiate("Sphere1", ASIDE);
  Sphere* late = second->GetComponent<Sphere>();
  // Marks the second ball as a shot by hand and gives it an entry of its own; an item that is
  // already collected has to leave both alone.
  late->status = Status::Flying;
  GameState::BeginFlying();
  item->OnTriggerEnter(*second);
  EXPECT_TRUE(SphereController::isPausing);
  EXPECT_EQ(late->status, Status::Flying);
  // The entry left is the second ball's, as the first shot's ended with the pick-up.
  EXPECT_EQ(FlyingEntries(), 1);
}

TEST_F(ItemsTest, CoinSparksFlyToTheCoinCounterAlongABend) {
  auto* session = world.CreateObject("MainController")->AddComponent<MainController>();
  session->enabled = false;  // no level: only its object and its effects are needed
  auto* sparks = session->gameObject()->AddComponent<SpawnAndMoveObjects>();
  sparks->objectTemplate = "BallShadow";
  GameObject* counter = world.CreateObject("Coins");
  counter->SetPosition({4, 8, 0});
  utils->coinMoveTarget.Reset(counter);
  Item* coin = AddItem(ITEM_COIN, {1, 2, -0.3f});
  Step();
  Sphere* shot = AddStillBall(ASIDE);
  shot->status = Status::Flying;
  GameState::BeginFlying();
  coin->OnTriggerEnter(*shot->gameObject());

  ASSERT_EQ(sparks->waypoints.size(), 3u);
  const Vec3 from{1, 2, -0.3f}, to{4, 8, 0};
  // All the waypoints lie one unit nearer the viewer than the places they stand for: the coin's z
  // of -0.3 becomes -1.3.
  ExpectNear(sparks->waypoints[0], from - Vec3(0, 0, 1));
  ExpectNear(sparks->waypoints[2], to - Vec3(0, 0, 1));
  // Of the two bends 0.5 to either side of the midpoint, the one nearer the world's origin.
  const Vec3 side = Vec3(-(to.y - from.y), to.x - from.x, 0).Normalized() * 0.5f;
  const Vec3 middle = (from + to) * 0.5f;
  const Vec3 nearer =
      (middle + side).Length() < (middle - side).Length() ? middle + side : middle - side;
  ExpectNear(sparks->waypoints[1], nearer - Vec3(0, 0, 1));
  EXPECT_TRUE(GameState::IsNormal());
}

// ---- rain of bombs --------------------------------------------------------------------------

TEST(RainTargets, FewBallsAreAimedAtAsTheyStand) {
  // ChooseTarget takes no world, yet its draws come from this one's random source, so a world has
  // to exist before the call. The fixed seed makes the run repeatable.
  World world(7);
  for (int draw = 0; draw < 200; ++draw) {
    // The general rule draws below positions - 1. For 2 balls that leaves just 0; for 1 ball the
    // range is empty and the answer must still be 0.
    EXPECT_EQ(RainOfBombs::ChooseTarget(1), 0);
    EXPECT_EQ(RainOfBombs::ChooseTarget(2), 0);
  }
}

TEST(RainTargets, ManyBallsFavourTheFifthAndSixth) {
  World world(7);
  for (const int positions : {3, 5, 6, 9, 40}) {
    SCOPED_TRACE(positions);
    std::map<int, int> hits;
    for (int draw = 0; draw < 400; ++draw) {
      RandomSource peek = world.random;
      // Follows the chooser's own order of draws. The first number is taken even when there are
      // too few balls, because it stands left of the &&; swapping the operands would put the copy
      // out of step for 3 and 5 balls.
      const bool favoured = peek.Range(0, 10) <= 5 && positions >= 6;
      // Range leaves out its upper bound, so a favoured pick is index 4 or 5 and any other runs
      // from 0 to positions - 2. With 9 balls the last one, index 8, is not aimed at; with 6 balls
      // index 5 can be hit, but only as a favoured pick.
      const int expected = favoured ? peek.Range(4, 6) : peek.Range(0, positions - 1);
      const int target = RainOfBombs::ChooseTarget(positions);
      ASSERT_EQ(target, expected);
      ASSERT_LT(target, positions - (favoured ? 0 : 1));
      ++hits[target];
    }
    if (positions >= 6) {
      // About 6 in 10 draws go to the two favoured balls, plus their share of the rest.
      EXPECT_GT(hits[4] + hits[5], 400 * 6 / 10);
    }
  }
}

class RainTest : public ItemsTest {
 public:
  // The target is worked back from the bomb's first seen position by taking off the drop offset;
  // the time is the world's time at that sighting.
  struct Drop {
    Vec3 target;
    float time;
  };
  // Runs a rain to its end and records where and when every bomb was dropped. While bombs
  // fall, each holds exactly one flying entry, and none has a live trigger volume before it
  // arrives.
  std::vector<Drop> RunRain() {
    std::vector<Drop> drops;
    // Bombs are told apart by id, since the address of a destroyed one could be reused by a later
    // one and hide it.
    std::vector<std::uint64_t> seen;
    EXPECT_TRUE(RainOfBombs::Start());
    EXPECT_EQ(utils->numDroppingBomb, 1);
    // The condition does the recording as well: it runs before each step, so a new bomb is noted
    // while it is still at its drop position and its collider is still off.
    StepUntil(
        [&] {
          for (GameObject* bomb : RainBombs()) {
            if (std::find(seen.begin(), seen.end(), bomb->Id()) == seen.end()) {
              seen.push_back(bomb->Id());
              drops.push_back({bomb->Position() - RainOfBombs::DROP_OFFSET, world.Time()});
              EXPECT_FALSE(bomb->GetComponent<Collider>()->enabled);
            }
            EXPECT_EQ(bomb->GetComponent<Sphere>()->status, Status::Flying);
          }
          EXPECT_EQ(FlyingEntries(), int(RainBombs().size()));
          mostInTheAir = std::max(mostInTheAir, int(RainBombs().size()));
          return utils->numDroppingBomb == 0;
        },
        20);
    return drops;
  }

  // Largest number of bombs seen falling at once, updated while RunRain steps.
  int mostInTheAir = 0;
};

TEST_F(RainTest, TwoBallsOnTheBoardTakeEveryBombOnTheFirstPathsFront) {
  const Vec3 front0{-1, 2, 0}, front1{2, -1, 0};
  // One ball on each path makes 2 positions, for which ChooseTarget gives 0: the front of path 0,
  // whatever the seed.
  AddStillPath(0, {front0});
  AddStillPath(1, {front1});
  const std::vector<Drop> drops = RunRain();
  ASSERT_EQ(int(drops.size()), RainOfBombs::BOMBS);
  for (const Drop& drop : drops) {
    ExpectNear(drop.target, front0);
  }
  // The rain ends before its last bomb lands. Each bomb fell onto nothing that could take it,
  // went, and gave its entry back.
  EXPECT_EQ(RainBombs().size(), 1u);
  // The rain ends END_WAIT after the last drop, so that bomb has FALL_TIME - END_WAIT left to
  // fall. Two more frames cover the landing and the removal.
  StepSeconds(RainOfBombs::FALL_TIME - RainOfBombs::END_WAIT + 2 * FRAME);
  EXPECT_TRUE(RainBombs().empty());
  EXPECT_TRUE(GameState::IsNormal());
}

TEST_F(RainTest, OneBallTakesEveryBomb) {
  const Vec3 only{0.5f, 1, 0};
  AddStillPath(0, {only});
  const std::vector<Drop> drops = RunRain();
  ASSERT_EQ(int(drops.size()), RainOfBombs::BOMBS);
  for (const Drop& drop : drops) {
    ExpectNear(drop.target, only);
  }
}

TEST_F(RainTest, BombsFallAtLeastTheGapApartAndTheRainLingersAfterTheLast) {
  AddStillPath(0, {{0, 0, 0}, {0.52f, 0, 0}, {1.04f, 0, 0}});
  const std::vector<Drop> drops = RunRain();
  ASSERT_EQ(int(drops.size()), RainOfBombs::BOMBS);
  for (std::size_t i = 1; i < drops.size(); ++i) {
    // The small allowance absorbs rounding in the float times.
    EXPECT_GE(drops[i].time - drops[i - 1].time, RainOfBombs::DROP_GAP - 1e-4f);
  }
  // RunRain returns when the rain's counter reaches zero, so the current time marks the end of the
  // rain.
  EXPECT_GE(world.Time() - drops.back().time, RainOfBombs::END_WAIT - 1e-4f);
}

TEST_F(RainTest, BombsFallEveryGapWhileEarlierOnesAreStillFalling) {
  AddStillPath(0, {{0, 0, 0}, {0.52f, 0, 0}, {1.04f, 0, 0}});
  const std::vector<Drop> drops = RunRain();
  ASSERT_EQ(int(drops.size()), RainOfBombs::BOMBS);
  for (std::size_t i = 1; i < drops.size(); ++i) {
    // A timer can overshoot by at most a frame. Together with the lower bound in the test above,
    // this pins the gap down to one frame.
    EXPECT_LE(drops[i].time - drops[i - 1].time, RainOfBombs::DROP_GAP + FRAME + 1e-4f);
  }
  // A bomb takes longer to fall than the gap: the next one is on its way before it lands.
  EXPECT_EQ(mostInTheAir, 2);
}

TEST_F(RainTest, EmptyBoardEndsTheRainWithoutBombs) {
  ASSERT_TRUE(RainOfBombs::Start());
  // With nothing to aim at, the rain still waits END_WAIT before it clears its counter; the checks
  // sit 0.1 s to either side of that moment.
  StepSeconds(RainOfBombs::END_WAIT - 0.1f);
  EXPECT_EQ(utils->numDroppingBomb, 1);
  StepSeconds(0.2f);
  EXPECT_EQ(utils->numDroppingBomb, 0);
  EXPECT_TRUE(RainBombs().empty());
}

TEST_F(RainTest, WaitsForTheNormalState) {
  AddStillPath(0, {{0, 0, 0}});
  GameState::BeginJoining();
  // Starting succeeds while chains are joining, but the drops are held back until the stack is
  // normal again.
  ASSERT_TRUE(RainOfBombs::Start());
  StepSeconds(2);
  EXPECT_TRUE(RainBombs().empty());
  GameState::EndJoining();
  EXPECT_TRUE(StepUntil([&] { return !RainBombs().empty(); }, 0.2f));
}

TEST(RainOnABoard, BombsBlowUpChainBallsAndTheStackEndsNormal) {
  PlayHarness play;
  // Templates are registered before the launch; the item names wait until after it, because they
  // are written into the MonoUtils instance.
  RegisterItemTemplates(play.world.templates());
  ASSERT_TRUE(play.LaunchAndSetUp("items_rain.json")) << play.error;
  FillItemNames(*MonoUtils::instance.Get());
  SphereController* path = play.Path(0);
  // Balls still arriving would raise the total and blur the comparison at the end, so the path
  // finishes spawning first.
  ASSERT_TRUE(play.StepUntil([&] { return path->completeSpawning; }, 60 * 30));
  const int before = MonoUtils::GetTotalBalls();
  ASSERT_GE(before, 20);

  ASSERT_TRUE(RainOfBombs::Start());
  ASSERT_TRUE(play.StepUntil([] { return MonoUtils::instance->numDroppingBomb == 0; }, 60 * 20));
  // The last bomb lands after the rain is over, and its explosion settles.
  EXPECT_TRUE(play.StepUntil([] { return GameState::IsNormal(); }, 60 * 5));
  // More balls must be gone than bombs were dropped, so on average a bomb has to take more than
  // one with it.
  EXPECT_LT(MonoUtils::GetTotalBalls(), before - RainOfBombs::BOMBS);
}

// ---- footer boosters ------------------------------------------------------------------------

TEST_F(ItemsTest, BombButtonTwiceSpendsOne) {
  AddCannon();
  FooterBooster* bomb = AddFooter(Booster::Bomb);
  ASSERT_NE(bomb, nullptr);
  const int before = Corvane::Utils::GetBoosterNumber(int(Booster::Bomb));
  bomb->OnClick();
  Step(2);
  ASSERT_EQ(CurrentBall()->type, Type::Bomb);
  bomb->OnClick();
  Step(2);
  // The second press is refused because a bomb is already loaded, so the two presses cost one in
  // all: a starting stock of 2 ends at 1.
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Bomb)), before - 1);
  EXPECT_EQ(CurrentBall()->type, Type::Bomb);
  EXPECT_EQ(bomb->boosterNumber->text->text, std::to_string(before - 1));
  EXPECT_TRUE(GameState::IsNormal());
}

TEST_F(ItemsTest, RainButtonDuringARainSpendsNothing) {
  AddStillPath(0, {{0, 0, 0}});
  FooterBooster* rain = AddFooter(Booster::Rain);
  ASSERT_NE(rain, nullptr);
  rain->OnClick();
  EXPECT_EQ(utils->numDroppingBomb, 1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Rain)), 1);
  // Thirty frames later the rain is still under way, so the next press must change neither the
  // counter nor the stock, which went from 2 to 1 with the first.
  Step(30);
  rain->OnClick();
  EXPECT_EQ(utils->numDroppingBomb, 1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Rain)), 1);
}

TEST_F(ItemsTest, EmptyStockOpensTheShopAndSpendsNothing) {
  AddCannon();
  FooterBooster* bomb = AddFooter(Booster::Bomb);
  ASSERT_NE(bomb, nullptr);
  Corvane::Utils::SetBoosterNumber(int(Booster::Bomb), 0);
  bomb->OnClick();  // no shop in this scene: nothing at all
  int shops = 0;
  // The hook is static and captures a local by reference, so it has to be cleared before the test
  // returns, or a later press would write to a variable that no longer exists.
  FooterBooster::openShop = [&shops] { ++shops; };
  bomb->OnClick();
  Step(2);
  EXPECT_EQ(shops, 1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Bomb)), 0);
  EXPECT_NE(CurrentBall()->type, Type::Bomb);
  FooterBooster::openShop = nullptr;
}

// The shade over an empty footer button follows the stock however it changes: spent, bought,
// or the whole save replaced.
TEST_F(ItemsTest, EmptyButtonShadeFollowsTheStock) {
  FooterBooster* bomb = AddFooter(Booster::Bomb);
  ASSERT_NE(bomb, nullptr);
  const auto* state = bomb->gameObject()->GetComponent<BoosterButtonState>();
  ASSERT_NE(state, nullptr);
  const GameObject* shade = state->shade.Get();
  ASSERT_NE(shade, nullptr);
  EXPECT_FALSE(shade->ActiveSelf());
  Corvane::Utils::SetBoosterNumber(int(Booster::Bomb), 0);
  Step();
  EXPECT_TRUE(shade->ActiveSelf());
  Corvane::Utils::ChangeBoosterNumber(int(Booster::Bomb), 3);
  Step();
  EXPECT_FALSE(shade->ActiveSelf());
  // The save is captured with 3 bombs and with none, then loaded back. That replaces the stock
  // without calling the booster setters, and the shade has to follow it all the same.
  const std::string stocked = PrefStore::Instance().Text();
  Corvane::Utils::SetBoosterNumber(int(Booster::Bomb), 0);
  const std::string empty = PrefStore::Instance().Text();
  // Back to 3 with a step in between, so the shade is off before the empty save is loaded and can
  // come on only because of the load.
  Corvane::Utils::SetBoosterNumber(int(Booster::Bomb), 3);
  Step();
  std::string error;
  ASSERT_TRUE(PrefStore::Instance().LoadText(empty, error)) << error;
  Step();
  EXPECT_TRUE(shade->ActiveSelf());
  ASSERT_TRUE(PrefStore::Instance().LoadText(stocked, error)) << error;
  Step();
  EXPECT_FALSE(shade->ActiveSelf());
}

TEST_F(ItemsTest, ButtonSpendsItsCountersStockAndUsesItsOwnBooster) {
  // Counter and button carry different boosters, which shows who decides what: the counter's id is
  // charged (Rain goes from 2 to 1), while the button's id acts (backward, and no rain).
  auto* counter = world.CreateObject("Counter")->AddComponent<BoosterNumber>();
  counter->boosterID = Booster::Rain;
  auto* button = world.CreateObject("Button")->AddComponent<FooterBooster>();
  button->boosterID = Booster::Backward;
  button->boosterNumber.Reset(counter);
  Step();
  button->OnClick();
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Rain)), 1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Backward)), 2);
  EXPECT_EQ(utils->numDroppingBomb, 0);
}

// A press that cannot act spends nothing.
struct Refusal {
  const char* name;
  Booster booster;
  std::function<void(ItemsTest&)> arrange;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
  *os << refusal.name;
}

class RefusedPress : public ItemsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedPress, SpendsNothing) {
  AddCannon();
  FooterBooster* button = AddFooter(GetParam().booster);
  ASSERT_NE(button, nullptr);
  GetParam().arrange(*this);
  // Read after the arrangement, which may itself change the stock, start a rain or load a ball;
  // measured earlier, those changes would look like the cost of the press.
  const int stock = Corvane::Utils::GetBoosterNumber(int(GetParam().booster));
  const int rains = utils->numDroppingBomb;
  const Type current = CurrentBall()->type;
  int shops = 0;
  FooterBooster::openShop = [&shops] { ++shops; };
  button->OnClick();
  Step(2);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(GetParam().booster)), stock);
  EXPECT_EQ(CurrentBall()->type, current);
  EXPECT_EQ(utils->numDroppingBomb, rains);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_EQ(shops, 0);
  FooterBooster::openShop = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, RefusedPress,
    ::testing::Values(
        Refusal{"LevelOver", Booster::Bomb,
                [](ItemsTest& t) {
                  auto* session = t.world.CreateObject("Session")->AddComponent<MainController>();
                  // Disabled, so no level runs; the button needs just the status set below.
                  session->enabled = false;
                  session->status = MainController::Status::Completed;
                  Corvane::Utils::SetBoosterNumber(int(Booster::Bomb), 0);  // not even the shop
                }},
        Refusal{"RainUnderWay", Booster::Rain,
                [](ItemsTest& t) {
                  RainOfBombs::Start();
                  t.Step();
                }},
        Refusal{"BombAlreadyLoaded", Booster::Bomb,
                [](ItemsTest& t) {
                  t.shooter->CreateBomb();
                  t.Step(2);
                }},
        Refusal{"MultiColorAlreadyLoaded", Booster::MultiColor,
                [](ItemsTest& t) {
                  t.shooter->CreateMultiColors();
                  t.Step(2);
                }},
        Refusal{"ColorAlreadyLoaded", Booster::Color,
                [](ItemsTest& t) {
                  t.shooter->CreateColor();
                  t.Step(2);
                }},
        // Loading a bomb ends a flight: with a shot in the air it would end that shot's.
        Refusal{"BombWhileAShotFlies", Booster::Bomb, [](ItemsTest& t) { t.Fire(); }},
        Refusal{"BackwardWhileChainsJoin", Booster::Backward,
                [](ItemsTest&) { GameState::BeginJoining(); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, PressOnAFooterButtonUsesItAndFiresNothing) {
  AddCannon();
  FooterBooster* backward = AddFooter(Booster::Backward);
  ASSERT_NE(backward, nullptr);
  // Turning the button's position into screen coordinates sends the press through the pointer
  // input, where the cannon could react to it too, instead of calling OnClick.
  const Vec3 screen = world.WorldToScreen(backward->gameObject()->Position());
  world.input.PointerDown(screen.x, screen.y);
  // The button acts on release, so holding it for three frames must change nothing.
  Step(3);
  EXPECT_TRUE(GameState::IsNormal());  // the held press fired no ball
  world.input.PointerUp(screen.x, screen.y);
  Step();
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Backward)), 1);
  EXPECT_EQ(shooter->flyingBall.Get(), nullptr);
}

TEST_F(ItemsTest, FooterHasOneButtonPerBoosterWithItsOwnCounter) {
  GameObject* footer = world.Instantiate(FOOTER);
  // Set before the first step, so the counter has to read the stock when it starts; 7 stands out
  // from the others' starting 2.
  Corvane::Utils::SetBoosterNumber(int(Booster::Color), 7);
  Step();
  std::vector<FooterBooster*> buttons;
  footer->GetComponentsInChildren(buttons);
  ASSERT_EQ(int(buttons.size()), NUM_BALL_BOOSTER_TYPES);
  // The children are expected in enum order, so a button's index is also its booster's value.
  for (int kind = 0; kind < NUM_BALL_BOOSTER_TYPES; ++kind) {
    const FooterBooster& button = *buttons[std::size_t(kind)];
    EXPECT_EQ(button.boosterID, static_cast<Booster>(kind));
    ASSERT_TRUE(button.boosterNumber);
    EXPECT_EQ(button.boosterNumber->boosterID, button.boosterID);
    EXPECT_EQ(button.boosterNumber->text->text, kind == int(Booster::Color) ? "7" : "2");
    const auto* target = button.gameObject()->GetComponent<PointerTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->interface);
    // Inside the footer band at the bottom of the design area.
    const float centre = button.gameObject()->Position().y * 100;
    // Positions are scaled by 100 to design units, whose bottom edge is -960: a button at y = -9
    // has its centre at -900. Both edges of its press area must lie inside the band, not just the
    // centre.
    EXPECT_GT(centre - target->halfSize.y, -960);
    EXPECT_LT(centre + target->halfSize.y, -960 + FOOTER_HEIGHT);
  }
}

// ---- counters and markers ---------------------------------------------------------------------

TEST_F(ItemsTest, StockCounterFollowsOnlyItsBooster) {
  auto* bombCounter = world.CreateObject("Bomb")->AddComponent<BoosterNumber>();
  bombCounter->boosterID = Booster::Bomb;
  auto* bombText = bombCounter->gameObject()->AddComponent<UiText>();
  auto* rainCounter = world.CreateObject("Rain")->AddComponent<BoosterNumber>();
  rainCounter->boosterID = Booster::Rain;
  auto* rainText = rainCounter->gameObject()->AddComponent<UiText>();
  Step();
  EXPECT_EQ(bombText->text, "2");
  Corvane::Utils::ChangeBoosterNumber(int(Booster::Bomb), 3);
  // Read without a step in between, so the counter must hear of the change at once and not wait
  // for a frame.
  EXPECT_EQ(bombText->text, "5");
  EXPECT_EQ(rainText->text, "2");
  // A counter that is gone hears nothing more.
  world.Destroy(bombCounter->gameObject());
  Step();
  // With the listener gone the change must still go through: 5 - 1 leaves 4.
  Corvane::Utils::ChangeBoosterNumber(int(Booster::Bomb), -1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(int(Booster::Bomb)), 4);
}

TEST_F(ItemsTest, MarkerRidesOnItsBallAndGoesWithIt) {
  Sphere* ball = AddStillBall({1, 1, 0});
  GameObject* marker = world.Instantiate(BOOSTER_FOLLOWER);
  marker->GetComponent<BoosterFollower>()->Init(*ball->gameObject(), Booster::Color);
  EXPECT_EQ(marker->GetComponent<SpriteDisplay>()->sprite, "BoosterColor");
  const Ref<GameObject> alive(marker);
  Step();
  ball->gameObject()->SetPosition({2, -3, 0});
  Step();
  ExpectNear(marker->Position(), {2, -3, 0});
  world.Destroy(ball->gameObject());
  // The marker can react to its ball's end only after the ball has gone, hence a second step.
  Step(2);
  EXPECT_FALSE(alive);
}

TEST_F(ItemsTest, MarkerShowsNothingNewForAnUnknownKindOrWithoutSprites) {
  Sphere* ball = AddStillBall({1, 1, 0});
  GameObject* marker = world.Instantiate(BOOSTER_FOLLOWER);
  // The cast makes a value that names no known booster; Init must leave the sprite empty and not
  // look one up.
  marker->GetComponent<BoosterFollower>()->Init(*ball->gameObject(), static_cast<Booster>(7));
  EXPECT_EQ(marker->GetComponent<SpriteDisplay>()->sprite, "");
  // The change-colour marker has a look of its own and no sprites.
  GameObject* ring = world.Instantiate(CHANGE_COLOR_FX);
  auto* follower = ring->GetComponent<BoosterFollower>();
  follower->Init(*ball->gameObject(), Booster::Bomb);
  // The target is set even though there is no SpriteDisplay to write to, so a missing display must
  // not cut Init short.
  EXPECT_EQ(follower->target.Get(), ball->gameObject());
  EXPECT_EQ(ring->GetComponent<SpriteDisplay>(), nullptr);
}

}  // namespace
