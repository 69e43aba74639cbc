/*
 * Drives the cannon through a simulated world: a test presses, drags or lifts a pointer, steps
 * frames, then looks at the shooter's two slots, the balls in flight and the stack of game states.
 * Seat 0 is the mouth, whose ball is fired next, and seat 1 is the breech, whose ball moves up
 * after a shot. Pointer input takes effect in the frames stepped after it. A shot leaves the stack
 * in the Flying state and blocks further fire until that flight ends, either because the ball
 * leaves the board's bound or because the test calls EndFlying itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "engine/Input.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "scenes/CannonTemplates.h"
#include "scenes/GameTemplates.h"
#include "session/BallShooter.h"
#include "session/Ctr_Green.h"
#include "session/MainController.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"

namespace {

using Type = SphereType;
using State = GameState::State;

// Where the tests expect the cannon's pivot. A press here counts as a press on the cannon and
// swaps the balls instead of firing.
constexpr Vec3 CANNON{0, -6.5f, 0};
// A point on the board well above the cannon, away from its body.
constexpr Vec3 BOARD_POINT{0, 5, 0};

// The cannon as the play scene has it: the ball templates, the cannon root, the board's bound
// and the character, started by one frame.
class CannonTest : public ::testing::Test {
 protected:
  // GameState is static and outlives a world, so it is initialised again for each test. The
  // templates have to be registered before Instantiate can build anything from them, and the
  // shooter's instance is read once its root exists. The single frame lets the components start
  // and fill both seats. A failed assertion here makes gtest skip the test body, so the tests can
  // use the shooter without a null check.
  void SetUp() override {
    GameState::Init();
    RegisterGameTemplates(world.templates());
    FillMonoUtils(*world.CreateObject("MonoUtils")->AddComponent<MonoUtils>());
    world.Instantiate(CANNON_ROOT);
    world.Instantiate(CANNON_BOUND);
    world.Instantiate(CANNON_CREW);
    shooter = BallShooter::instance.Get();
    ASSERT_NE(shooter, nullptr);
    Step();
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(Next(), nullptr);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
    }
  }
  // Rounds to whole frames instead of truncating: 0.1 s at 60 frames a second is 6 frames, even if
  // the float product lands just under 6.
  void StepSeconds(float seconds) { Step(int(std::lround(seconds * World::FRAMES_PER_SECOND))); }

  // The input works in screen coordinates, so the world point is projected first. The pointer
  // stays down over later frames until Release, and many tests rely on that held finger.
  void Press(const Vec3& at) {
    const Vec3 screen = world.WorldToScreen(at);
    world.input.PointerDown(screen.x, screen.y);
  }
  void MoveTo(const Vec3& at) {
    const Vec3 screen = world.WorldToScreen(at);
    world.input.PointerMove(screen.x, screen.y);
  }
  // Lifts the pointer where it last was, so that letting go does not also count as a drag.
  void Release() {
    const Vec3 screen = world.input.PointerScreen();
    world.input.PointerUp(screen.x, screen.y);
  }

  // Returns a plain pointer, null when the seat is empty. It dangles once the ball is destroyed,
  // so tests that outlive a ball keep a Ref to it instead.
  Sphere* Current() const { return shooter->slots[0].sphere.Get(); }
  Sphere* Next() const { return shooter->slots[1].sphere.Get(); }
  Vec3 SeatPosition(int seat) const { return shooter->slots[seat].transform->Position(); }

  // Searches the whole world by status rather than trusting the shooter's flyingBall, so a second
  // ball fired by mistake would show up too.
  std::vector<Sphere*> FlyingBalls() const {
    std::vector<Sphere*> flying;
    for (Sphere* s : world.FindObjectsOfType<Sphere>()) {
      if (s->status == Sphere::Status::Flying) {
        flying.push_back(s);
      }
    }
    return flying;
  }

  // Puts a new ball of a kind in a seat, as SpawnBalls would.
  void Seat(int seat, Type kind) {
    // The old ball is destroyed at once, not at the end of a frame, so a seat does not hold two
    // balls when the test goes on without stepping.
    Slot& slot = shooter->slots[seat];
    if (Sphere* old = slot.sphere.Get()) {
      world.DestroyImmediate(old->gameObject());
    }
    Sphere* ball = SphereController::Spawn(kind);
    ASSERT_NE(ball, nullptr);
    ball->gameObject()->SetPosition(slot.transform->Position());
    // The ball becomes a child of the cannon's root so that it turns and travels with the cannon
    // while it waits.
    ball->gameObject()->SetParent(&shooter->Root(), true);
    ball->status = Sphere::Status::Preparing;
    slot.sphere.Reset(ball);
  }

  // Sets the cannon up as a level would, with the position given as a point; the marker test below
  // gives an object's name instead. The effect time is how many seconds slow motion lasts after a
  // hit by boss fire.
  void SetUpLevel(ShooterType kind, Vec3 cannonAt = CANNON, float effectTime = 5) {
    Attacks attacks;
    attacks.shooterType = kind;
    attacks.cannonPosition.point = cannonAt;
    attacks.boss2_EffectTime = effectTime;
    shooter->SetUp(attacks);
  }

  // The world owns the cannon and the balls, so the shooter pointer below is borrowed and is good
  // for as long as this member lives.
  World world;
  BallShooter* shooter = nullptr;
};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- firing ---------------------------------------------------------------------------------

TEST_F(CannonTest, HeldPointerFiresOneBallThenTheNextOnceTheStackIsNormal) {
  // Both balls are remembered before the shot, because afterwards the seats hold different ones:
  // the second moves to seat 0 and a new ball takes seat 1.
  Sphere* first = Current();
  Sphere* second = Next();
  Press(BOARD_POINT);
  Step();
  ASSERT_EQ(FlyingBalls(), std::vector<Sphere*>{first});
  EXPECT_EQ(shooter->flyingBall.Get(), first);
  // The states form a stack: Flying lies on top of Normal, and ending the flight uncovers Normal
  // again.
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Flying}));
  // The next ball moved up into the mouth and a new one fills the breech.
  EXPECT_EQ(Current(), second);
  ExpectNear(second->gameObject()->Position(), SeatPosition(0));
  ASSERT_NE(Next(), nullptr);
  EXPECT_NE(Next(), first);
  EXPECT_EQ(Next()->status, Sphere::Status::Preparing);

  // The finger is still down for these ten frames. Nothing more is fired, since the stack is not
  // back to normal.
  Step(10);
  EXPECT_EQ(FlyingBalls(), std::vector<Sphere*>{first});
  EXPECT_EQ(Current(), second);

  // The first shot is resolved (inserted and matched): the finger, still down, fires again.
  GameState::EndFlying();
  Step();
  EXPECT_EQ(second->status, Sphere::Status::Flying);
  EXPECT_EQ(shooter->flyingBall.Get(), second);
}

TEST_F(CannonTest, ShotLeavingTheBoundGoesAndEndsItsFlight) {
  Sphere* shot = Current();
  Press(BOARD_POINT);
  Step();
  // Lifted before the flight ends; a finger still held would fire the next ball as soon as the
  // state is normal, and the check for no flying balls would fail.
  Release();
  // A Ref turns false when its ball is destroyed, which a plain pointer could not show.
  const Ref<Sphere> gone(shot);
  // From the mouth to beyond the top of the bound at 12 units per second.
  StepSeconds(2);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_TRUE(FlyingBalls().empty());
  // The balls waiting in the cannon sit inside the bound and stay.
  EXPECT_NE(Current(), nullptr);
  EXPECT_NE(Next(), nullptr);
}

TEST_F(CannonTest, BoundIgnoresBallsThatAreNotFlying) {
  Sphere* rolling = SphereController::Spawn(Type::Sphere1);
  // The ball has a frame at y = 9 and then jumps to y = 14, so it crosses the top of the bound
  // while its status is Moving.
  rolling->gameObject()->SetPosition({0, 9, 0});
  Step();
  // The state is set to Flying by hand. If the bound reacted to the rolling ball, it would end
  // this flight and the last check would find the stack normal.
  GameState::BeginFlying();  // a shot elsewhere on the board
  rolling->gameObject()->SetPosition({0, 14, 0});
  Step();
  EXPECT_EQ(rolling->status, Sphere::Status::Moving);
  EXPECT_FALSE(rolling->gameObject()->IsDestroying());
  EXPECT_FALSE(GameState::IsNormal());
}

TEST_F(CannonTest, RotateCannonTurnsTowardTheTouch) {
  SetUpLevel(ShooterType::Rotate);
  Sphere* shot = Current();
  // 3 across and 4 up from the cannon.
  Press(CANNON + Vec3{3, 4, 0});
  Step();
  // The offset (3, 4) has length 5, so the unit direction is (3/5, 4/5) = (0.6, 0.8).
  ExpectNear(shooter->currentDirection, {0.6f, 0.8f, 0});
  ExpectNear(shot->flyingDirection, {0.6f, 0.8f, 0});
  // The root's up axis is the line of fire. The mouth sits 0.95 units along it, which puts the
  // waiting ball at (0.57, -5.74, 0).
  ExpectNear(shooter->Root().Up(), {0.6f, 0.8f, 0});
  // The seats turned with the root, and the ball that moved up sits in the turned mouth.
  ExpectNear(Current()->gameObject()->Position(), CANNON + Vec3{0.6f, 0.8f, 0} * 0.95f);
}

TEST_F(CannonTest, RailCannonJumpsToTheTouchAndFiresStraightUp) {
  SetUpLevel(ShooterType::Up, {0, -8, 0});
  // Above and below the cannon.
  for (const Vec3 touch : {Vec3{2, 3, 0}, Vec3{-3, -9.2f, 0}}) {
    SCOPED_TRACE(touch.x);
    // A sideways aim is planted so that a rail cannon that used it would fire along x. The shot
    // must go straight up, and the planted value must still be there afterwards.
    shooter->currentDirection = {1, 0, 0};
    Sphere* shot = Current();
    Press(touch);
    Step();
    Release();
    // Just the x of the touch is taken over; y stays at -8 even for the touch at -9.2, below the
    // cannon.
    ExpectNear(shooter->Root().Position(), {touch.x, -8, 0});
    ExpectNear(shot->flyingDirection, {0, 1, 0});
    // The ball starts above the touch, so the cannon has to move before it lets the ball go, not
    // after.
    EXPECT_NEAR(shot->gameObject()->Position().x, touch.x, 1e-4f);
    EXPECT_EQ(shooter->currentDirection, (Vec3{1, 0, 0}));
    EXPECT_EQ(shooter->Root().Rotation(), Quat{});
    // The flight is ended and its ball removed by hand, so that the second touch also starts from
    // a normal stack.
    GameState::EndFlying();
    world.DestroyImmediate(shot->gameObject());
    Step();
  }
}

TEST_F(CannonTest, DragOntoThePivotHoldsFireUntilTheFingerMovesOff) {
  // A pivot the pointer can land on exactly.
  const Vec3 pivot = world.ScreenToWorld(world.WorldToScreen(CANNON));
  // Converting to the screen and back may change the last digits of a coordinate. The cannon is
  // therefore set on the converted point, which makes the offset between finger and pivot exactly
  // zero later on.
  SetUpLevel(ShooterType::Rotate, pivot);
  const Ref<Sphere> first(Current());
  Press(BOARD_POINT);
  Step();
  ASSERT_EQ(FlyingBalls(), std::vector<Sphere*>{first.Get()});
  const Vec3 aim = shooter->currentDirection;

  // The finger slides onto the pivot without being lifted, so this is still the press that fired
  // the first shot.
  MoveTo(pivot);
  StepSeconds(2);  // the first shot leaves the board; the finger rests on the pivot
  EXPECT_FALSE(first);
  EXPECT_TRUE(FlyingBalls().empty());
  EXPECT_TRUE(GameState::IsNormal());
  // A zero offset has no direction. The old aim is kept instead of being overwritten with the
  // result of dividing by a zero length.
  EXPECT_EQ(shooter->currentDirection, aim);

  Sphere* second = Current();
  // No new press is needed: as soon as the held finger gives a direction again, the waiting ball
  // is fired.
  MoveTo(BOARD_POINT);
  Step();
  EXPECT_EQ(FlyingBalls(), std::vector<Sphere*>{second});
}

TEST_F(CannonTest, TouchesThatGiveNoDirectionFireNothingAndKeepTheCannonAsItWas) {
  constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  constexpr float FAR = std::numeric_limits<float>::infinity();
  struct Row {
    const char* name;
    ShooterType kind;
    Vec3 touch;
  };
  // On the pivot the offset has length zero. An infinite offset has infinite length, and infinity
  // divided by infinity is not a number, so it gives no usable direction either. The rail cannon
  // takes its place from the touch's x, which is why that row spoils x.
  for (const Row& row : {Row{"on the pivot", ShooterType::Rotate, CANNON},
                         Row{"not a number", ShooterType::Rotate, {NOT_A_NUMBER, 1, 0}},
                         Row{"infinitely far", ShooterType::Rotate, {FAR, FAR, 0}},
                         Row{"rail, not a number", ShooterType::Up, {NOT_A_NUMBER, 2, 0}}}) {
    SCOPED_TRACE(row.name);
    SetUpLevel(row.kind);
    Sphere* current = Current();
    const Vec3 aim = shooter->currentDirection;
    const Vec3 at = shooter->Root().Position();
    const Quat turn = shooter->Root().Rotation();
    // Shoot is called directly, so that these exact values reach it without a trip through screen
    // coordinates.
    shooter->Shoot(row.touch);
    Step();
    EXPECT_TRUE(FlyingBalls().empty());
    EXPECT_TRUE(GameState::IsNormal());
    EXPECT_EQ(Current(), current);
    EXPECT_EQ(shooter->flyingBall.Get(), nullptr);
    // Exact comparison is intended: a refused touch must leave these values untouched. A NaN that
    // had slipped in would also fail here, as it is not equal to anything, itself included.
    EXPECT_EQ(shooter->currentDirection, aim);
    EXPECT_EQ(shooter->Root().Position(), at);
    EXPECT_EQ(shooter->Root().Rotation(), turn);
  }
}

TEST_F(CannonTest, SetUpPlacesTheCannonAndLaysARailPerPathForSlidingCannons) {
  // The level names a marker object, and the cannon takes its position from it.
  world.CreateObject("CannonMarker")->SetPosition({1.5f, -7, 0});
  Attacks attacks;
  attacks.shooterType = ShooterType::Down;
  attacks.cannonPosition.name = "CannonMarker";
  // The cannon is set up twice, once per path. Its place, type and hidden background come out as
  // after one call, but a rail is laid by both calls, hence the count of two below.
  shooter->SetUp(attacks);
  shooter->SetUp(attacks);  // a second path sets the cannon up again
  ExpectNear(shooter->Root().Position(), {1.5f, -7, 0});
  EXPECT_EQ(shooter->type, ShooterType::Down);
  EXPECT_FALSE(shooter->Root().Find("CannonBG")->ActiveSelf());
  int rails = 0;
  for (GameObject* obj : world.Objects()) {
    if (obj->name == CANNON_RAIL) {
      ++rails;
      // The rail takes its height from the cannon but is centred on x = 0, not on the cannon's x
      // of 1.5.
      EXPECT_FLOAT_EQ(obj->Position().y, -7);
      EXPECT_FLOAT_EQ(obj->Position().x, 0);
    }
  }
  EXPECT_EQ(rails, 2);
}

TEST_F(CannonTest, RotateCannonKeepsItsBackgroundAndLaysNoRail) {
  // The counterpart of the sliding cannon: one that turns in place keeps its background visible
  // and needs no rail.
  SetUpLevel(ShooterType::Rotate, {-1, -6, 0});
  ExpectNear(shooter->Root().Position(), {-1, -6, 0});
  EXPECT_TRUE(shooter->Root().Find("CannonBG")->ActiveSelf());
  EXPECT_EQ(world.FindByName(CANNON_RAIL), nullptr);
}

// ---- what keeps the cannon from firing ------------------------------------------------------

class StackNotNormal : public CannonTest, public ::testing::WithParamInterface<State> {};

TEST_P(StackNotNormal, RefusesToFireUntilTheTransitionEnds) {
  const State state = GetParam();
  // Both tables are indexed by the numeric value of State, so their order has to match the enum's.
  // Index 0 stands for Normal, which has no transition and is not among the parameters; calling
  // that empty entry would throw.
  const std::function<void()> begin[] = {nullptr,
                                         GameState::BeginFlying,
                                         GameState::BeginJoining,
                                         GameState::BeginReversing,
                                         GameState::BeginReplacingPusher,
                                         GameState::BeginBackwarding};
  const std::function<bool()> end[] = {nullptr,
                                       GameState::EndFlying,
                                       GameState::EndJoining,
                                       GameState::EndReversing,
                                       GameState::EndReplacingPusher,
                                       GameState::EndBackwarding};
  begin[int(state)]();
  Sphere* waiting = Current();
  // Pressed once and held for half a second of frames. The press is refused but not forgotten: the
  // same finger fires in the first frame after the transition ends.
  Press(BOARD_POINT);
  Step(30);
  EXPECT_TRUE(FlyingBalls().empty());
  EXPECT_EQ(Current(), waiting);
  EXPECT_EQ(waiting->status, Sphere::Status::Preparing);

  end[int(state)]();
  Step();
  EXPECT_EQ(waiting->status, Sphere::Status::Flying);
}

// The state's name becomes part of the test's name, so ToString has to give text that gtest
// accepts there, letters and digits without spaces, and a different one per state.
INSTANTIATE_TEST_SUITE_P(EveryTransition, StackNotNormal,
                         ::testing::Values(State::Flying, State::Joining, State::Reversing,
                                           State::ReplacingPusher, State::Backwarding),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(CannonTest, HoldsFireBehindControlsDialogsFallingBombsAndOutsidePlay) {
  // A session and a dialog manager that never start: only their state matters here.
  auto* session = world.CreateObject("Session")->AddComponent<MainController>();
  // Disabled so that its frame methods stay out of the way, while its fields can still be read by
  // the cannon and set by the test.
  session->enabled = false;
  auto* dialogs = world.CreateObject("Dialogs")->AddComponent<DialogController>();
  auto* open = world.CreateObject("OpenDialog")->AddComponent<Dialog>();
  open->enabled = false;
  GameObject* button = world.CreateObject("Button");
  auto* control = button->AddComponent<PointerTarget>();
  control->interface = true;
  control->enabled = false;
  // Large enough to cover BOARD_POINT, where the presses land. The control starts disabled and
  // blocks nothing until its own row enables it.
  control->radius = 100;  // interface units
  button->SetPosition(BOARD_POINT);

  // A row switches one obstacle on and off again, so that the obstacles are tested one at a time
  // and a row leaves nothing behind for the next.
  const std::vector<std::pair<std::string, std::function<void(bool)>>> blockers = {
      {"on-screen control", [&](bool on) { control->enabled = on; }},
      {"dialog", [&](bool on) { dialogs->current = on ? Ref<Dialog>(open) : nullptr; }},
      {"not playing",
       [&](bool on) {
         session->status = on ? MainController::Status::Completed : MainController::Status::Playing;
       }},
      {"bombs falling", [&](bool on) { MonoUtils::instance->numDroppingBomb = on ? 1 : 0; }},
  };
  for (const auto& [name, block] : blockers) {
    SCOPED_TRACE(name);
    block(true);
    Sphere* waiting = Current();
    // A refused press must not count as a shot for the session either, so its time stamp is
    // compared as well as the balls.
    const float lastShot = session->lastShootTime;
    Press(BOARD_POINT);
    Step(5);
    EXPECT_TRUE(FlyingBalls().empty());
    EXPECT_EQ(session->lastShootTime, lastShot);

    block(false);
    // The press made while blocked is still held, and one frame after the obstacle is gone it
    // fires.
    Step();
    EXPECT_EQ(waiting->status, Sphere::Status::Flying);
    EXPECT_EQ(session->lastShootTime, world.Time());  // the shot was reported
    Release();
    // Back to a normal stack and an empty board before the next obstacle is tried.
    GameState::EndFlying();
    world.DestroyImmediate(waiting->gameObject());
    Step();
  }
}

// ---- swapping -------------------------------------------------------------------------------

TEST_F(CannonTest, PressOnTheCannonSwapsAndFiresNothingUntilPressedElsewhere) {
  Sphere* a = Current();
  Sphere* b = Next();
  Press(CANNON);
  Step();
  // The flag remembers that this press began on the cannon. It stays set while the finger is down,
  // wherever it moves, which is why the drag below cannot fire.
  EXPECT_TRUE(shooter->isCannonPointerDown);
  EXPECT_EQ(Current(), b);
  EXPECT_EQ(Next(), a);
  ExpectNear(b->gameObject()->Position(), SeatPosition(0));
  ExpectNear(a->gameObject()->Position(), SeatPosition(1));
  EXPECT_TRUE(FlyingBalls().empty());

  // Dragging off the cannon with the finger still down fires nothing.
  MoveTo(BOARD_POINT);
  Step(30);
  EXPECT_TRUE(FlyingBalls().empty());
  EXPECT_EQ(Current(), b);

  Release();
  // A frame has to pass for the shooter to notice that the finger is up and clear its flag.
  Step();
  EXPECT_FALSE(shooter->isCannonPointerDown);
  EXPECT_TRUE(FlyingBalls().empty());

  Press(BOARD_POINT);
  Step();
  // The swap holds: b, which started in the breech, is the one fired, and a moves up behind it.
  EXPECT_EQ(FlyingBalls(), std::vector<Sphere*>{b});
  EXPECT_EQ(Current(), a);
}

TEST_F(CannonTest, SwapWithAnEmptySeatDoesNothing) {
  // Destroying the ball empties the seat, as the slot's reference then reads as null. A swap needs
  // two balls, so it must not even begin.
  world.DestroyImmediate(Next()->gameObject());
  Sphere* a = Current();
  shooter->ExchangeBalls();
  EXPECT_FALSE(shooter->isExchanging);
  EXPECT_EQ(Current(), a);
  EXPECT_EQ(Next(), nullptr);
}

TEST_F(CannonTest, RequestDuringASwapWaitsForItAndTheLatestRequestWins) {
  Sphere* a = Current();
  Sphere* b = Next();
  shooter->ExchangeBalls();
  // Two power-ups are asked for while the balls are changing places. The requests share one
  // pending slot, so the second replaces the first.
  shooter->CreateBomb();
  shooter->CreateMultiColors();
  // Six frames in, the seats have already changed owners but the swap is still running, so the
  // request is waiting and both balls are the old ones.
  StepSeconds(0.1f);
  EXPECT_TRUE(shooter->isExchanging);
  EXPECT_EQ(Current(), b);
  EXPECT_EQ(Next(), a);
  ASSERT_TRUE(shooter->applyUpdate);

  StepSeconds(0.2f);
  EXPECT_FALSE(shooter->isExchanging);
  EXPECT_EQ(Current()->type, Type::MultiColor);
  // A bomb changes just the current ball, so a multicolour ball in the breech as well shows that
  // the later request was carried out.
  EXPECT_EQ(Next()->type, Type::MultiColor);
  EXPECT_FALSE(shooter->applyUpdate);
}

TEST_F(CannonTest, ColorRefreshDuringASwapRunsWhenItEnds) {
  // Sphere2 is made the one colour left on the board, so the two Sphere5 balls are out of date and
  // their replacements can have no other colour.
  SphereController::currentTypes = {{Type::Sphere2, 4}};
  Seat(0, Type::Sphere5);
  Seat(1, Type::Sphere5);
  shooter->ExchangeBalls();
  shooter->UpdateBalls();
  EXPECT_EQ(Current()->type, Type::Sphere5);
  // Fifteen frames are enough for the swap to finish and the waiting refresh to run; the test
  // above shows a swap still under way after six.
  StepSeconds(0.25f);
  EXPECT_EQ(Current()->type, Type::Sphere2);
  EXPECT_EQ(Next()->type, Type::Sphere2);
  EXPECT_FALSE(shooter->applyUpdate);
}

// ---- ball changes ---------------------------------------------------------------------------

TEST_F(CannonTest, ColorRefreshReplacesColorsGoneFromTheBoardAndKeepsSpecialBalls) {
  struct Row {
    Type current, next;
    bool keepCurrent, keepNext;
  };
  // Sphere2 is kept because the board still has it, while Sphere3, Sphere4 and Sphere5 are not on
  // the board and go. Bomb, MultiColor, Color and Hidden are not on the board's list either, yet
  // they stay.
  const Row rows[] = {
      {Type::Sphere2, Type::Sphere4, true, false},
      {Type::Bomb, Type::Sphere5, true, false},
      {Type::MultiColor, Type::Color, true, true},
      {Type::Sphere3, Type::Hidden, false, true},
  };
  SphereController::currentTypes = {{Type::Sphere1, 3}, {Type::Sphere2, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ToString(row.current)) + " / " + std::string(ToString(row.next)));
    Seat(0, row.current);
    Seat(1, row.next);
    // Whether a ball was kept is read from these references: a replaced ball is destroyed during
    // UpdateBalls, and its reference is then false without a frame being stepped.
    const Ref<Sphere> current(Current());
    const Ref<Sphere> next(Next());
    shooter->UpdateBalls();
    EXPECT_EQ(bool(current), row.keepCurrent);
    EXPECT_EQ(bool(next), row.keepNext);
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(Next(), nullptr);
    // Replacements take a colour of the board.
    for (const auto& [ball, kept] :
         {std::pair{Current(), row.keepCurrent}, {Next(), row.keepNext}}) {
      if (!kept) {
        EXPECT_TRUE(ball->type == Type::Sphere1 || ball->type == Type::Sphere2);
        EXPECT_EQ(ball->status, Sphere::Status::Preparing);
      }
    }
    EXPECT_FALSE(shooter->applyUpdate);
  }
}

TEST_F(CannonTest, PowerUpsChangeTheirBallsOnTheNextFrameAndEndTheCollectingShot) {
  struct Row {
    const char* name;
    std::function<void(BallShooter&)> request;
    Type current;
    bool changesNext;
  };
  const Row rows[] = {
      {"multicolour", [](BallShooter& s) { s.CreateMultiColors(); }, Type::MultiColor, true},
      {"bomb", [](BallShooter& s) { s.CreateBomb(); }, Type::Bomb, false},
      {"colour", [](BallShooter& s) { s.CreateColor(); }, Type::Color, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seat(0, Type::Sphere1);
    Seat(1, Type::Sphere2);
    Sphere* next = Next();
    GameState::BeginFlying();  // the shot that collected the pick-up
    row.request(*shooter);
    // The request is just recorded here. The ball changes in the next frame, so the old type must
    // still be in place.
    EXPECT_EQ(Current()->type, Type::Sphere1);
    Step();
    EXPECT_EQ(Current()->type, row.current);
    EXPECT_EQ(Current()->status, Sphere::Status::Preparing);
    if (row.changesNext) {
      EXPECT_EQ(Next()->type, row.current);
    } else {
      // Compares the ball itself, not its type, so a breech ball replaced by another of the same
      // colour would fail.
      EXPECT_EQ(Next(), next);
    }
    EXPECT_TRUE(GameState::IsNormal());
    EXPECT_FALSE(shooter->applyUpdate);
  }
}

// ---- boss fire ------------------------------------------------------------------------------

TEST_F(CannonTest, SlowMotionLastsTheEffectTimeAfterTheLatestFireHit) {
  SetUpLevel(ShooterType::Rotate, CANNON, 5);
  // Puts a tagged circle on the cannon's pivot. The hit is noticed when the next frame looks for
  // contacts, so a Step has to follow.
  auto fireAtCannon = [&] {
    GameObject* fire = world.CreateObject("Boss2Fire");
    fire->tag = "Boss2Fire";
    fire->SetPosition(CANNON);
    Collider::AddCircle(*fire, 0.2f);
    return fire;
  };
  GameObject* first = fireAtCannon();
  Step();
  ASSERT_TRUE(shooter->slomotion);
  // The number goes up with the hits, 1 after the first and 2 after the second.
  ASSERT_EQ(shooter->removeID, 1);
  // The fire is removed at once; slow motion has to last without it.
  world.DestroyImmediate(first);

  StepSeconds(3);
  fireAtCannon();
  Step();
  ASSERT_EQ(shooter->removeID, 2);
  const float secondHit = world.Time();

  // The first hit's period ends 5 s after it, but the second keeps the cannon slow.
  StepSeconds(2.5f);
  // About 5.5 s after the first hit and 2.5 s after the second. Slow motion would be over by now
  // if the first hit's period could still end it.
  EXPECT_TRUE(shooter->slomotion);
  // A ball fired now flies slowly.
  Sphere* slow = Current();
  Press(BOARD_POINT);
  Step();
  Release();
  ASSERT_TRUE(slow->slomotion);
  const Vec3 before = slow->gameObject()->Position();
  Step(10);
  // At 3.6 units a second, ten frames cover 0.6 units; a ball at full speed would cover 2.
  EXPECT_NEAR(Distance(slow->gameObject()->Position(), before), 3.6f * 10 / 60, 1e-3f);

  // The flag is checked frame by frame up to 0.05 s before the end, and the 0.1 s after the loop
  // carries the time past it. The margins keep the test from depending on the exact frame of the
  // change.
  while (world.Time() < secondHit + 5 - 0.05f) {
    Step();
    ASSERT_TRUE(shooter->slomotion) << "at " << world.Time() - secondHit << " s";
  }
  StepSeconds(0.1f);
  EXPECT_FALSE(shooter->slomotion);
  // The slow ball keeps its pace; balls fired from now on fly at full speed.
  EXPECT_TRUE(slow->slomotion);
}

// ---- the character --------------------------------------------------------------------------

TEST_F(CannonTest, EachShotPlaysTheCrewsFiringAnimationThenIdle) {
  auto* skeleton = Ctr_Green::instance->gameObject()->GetComponent<SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  Press(BOARD_POINT);
  Step();
  Release();
  // The firing animation runs once on track 0 and does not loop, which lets idle take over when it
  // is done.
  EXPECT_EQ(skeleton->GetCurrent(0), "ban");
  EXPECT_FALSE(skeleton->IsLooping(0));

  // Asked again while it plays, the animation is not restarted.
  Step(6);
  const float playedFor = skeleton->TrackTime(0);
  // Asks for the animation that is already playing. A restart would set the track's time back to
  // zero, so an unchanged time shows that the request was ignored.
  Ctr_Green::instance->AnimationHit(Ctr_Green::instance->gameObject(), "ban", false);
  EXPECT_FLOAT_EQ(skeleton->TrackTime(0), playedFor);

  StepSeconds(1);
  EXPECT_EQ(skeleton->GetCurrent(0), "idle");
  EXPECT_TRUE(skeleton->IsLooping(0));
}

}  // namespace
