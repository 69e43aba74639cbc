/*
 * Checks that the invariant checkers return empty text for a healthy level and a message
 * describing the breach otherwise. Each test starts a level through the shot harness, damages one
 * piece of state (the colour registry, the state stack or a ball) and reads the checker's text.
 * Registry and state-stack damage lives in static state, so the first test undoes it step by step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "observe/Invariants.h"
#include "support/ShotHarness.h"

namespace {

using ::testing::HasSubstr;

class Invariants : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(shots.Start("match_hidden.json")); }
  ShotHarness shots;
};

TEST_F(Invariants, HoldOnAParkedChainAndEveryBreachIsNamed) {
  EXPECT_EQ(CheckColorRegistry(), "");
  EXPECT_EQ(CheckBalls(shots.play.world), "");
  EXPECT_EQ(CheckStateSettled(), "");

  // A colour the registry forgot to drop, then one it never counted.
  SphereController::Add2ListTypes(SphereType::Sphere5);
  EXPECT_THAT(CheckColorRegistry(), HasSubstr("Sphere5 1"));
  SphereController::RemoveFromListTypes(SphereType::Sphere5);
  const SphereType first = SphereController::currentTypes.front().type;
  SphereController::RemoveFromListTypes(first);
  EXPECT_THAT(CheckColorRegistry(), HasSubstr("but the paths hold"));
  SphereController::Add2ListTypes(first);
  EXPECT_EQ(CheckColorRegistry(), "");

  GameState::BeginReversing();
  EXPECT_EQ(CheckStateSettled(), "game-state stack [Normal, Reversing] after the level settled");
  GameState::EndReversing();
}

TEST_F(Invariants, HiddenBallsCountByTheColorTheyHide) {
  Sphere* hidden = nullptr;
  // Keeps the last hidden ball of the path; the assertion below stops the test if there is none.
  for (Sphere* ball : shots.path->spheres) {
    hidden = ball->type == SphereType::Hidden ? ball : hidden;
  }
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(CheckColorRegistry(), "");
  // Sphere1 becomes Sphere2 and any other colour becomes Sphere1, so the value is sure to change
  // while the registry keeps its old counts.
  hidden->hiddenType =
      hidden->hiddenType == SphereType::Sphere1 ? SphereType::Sphere2 : SphereType::Sphere1;
  EXPECT_NE(CheckColorRegistry(), "");
}

TEST_F(Invariants, BallsOffTheNumberLineOrRollingAtANegativeSpeedAreNamed) {
  Sphere* ball = shots.Ball(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ball->speed = -0.5f;
  EXPECT_THAT(CheckBalls(shots.play.world), HasSubstr("rolls at speed -0.5"));
  ball->speed = 0;
  const Vec3 was = ball->gameObject()->Position();
  ball->gameObject()->SetPosition({nan, 0, 0});
  EXPECT_THAT(CheckBalls(shots.play.world), HasSubstr("(Moving) at (nan"));
  ball->gameObject()->SetPosition(was);
}

}  // namespace
