/*
 * Checks the CUtils helpers for weighted choice, random elements, bent midpoints, interface hits
 * and child lists. The fixed-input tests call a helper and compare exact results. The random ones
 * first build a seeded World, then count many draws against the expected share within a tolerance.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Input.h"
#include "engine/World.h"
#include "shell/CUtils.h"

namespace {

TEST(WeightedChoice, ZeroWeightIsNeverChosenAndTheTopGoesToTheLast) {
  const std::vector<float> probs = {1, 0, 3};
  for (int i = 0; i <= 1000; ++i) {
    EXPECT_NE(CUtils::ChooseWithProbs(probs, i / 1000.0f), 1);
  }
  // The draw is scaled by the weight total, here 4: 0.2499 gives 0.9996, below the first weight,
  // while 0.25 gives exactly 1, which passes weights 1 and 0 and lands on index 2.
  EXPECT_EQ(CUtils::ChooseWithProbs(probs, 0), 0);
  EXPECT_EQ(CUtils::ChooseWithProbs(probs, 0.2499f), 0);
  EXPECT_EQ(CUtils::ChooseWithProbs(probs, 0.25f), 2);
  EXPECT_EQ(CUtils::ChooseWithProbs(probs, 1), 2);
  // The top of the range passes every weight: it must not land on a trailing weight of 0.
  EXPECT_EQ(CUtils::ChooseWithProbs(std::vector<float>{1, 3, 0}, 1), 1);
  EXPECT_EQ(CUtils::ChooseWithProbs(std::vector<float>{2, 0, 0}, 1), 0);
  // All weights zero: nothing is below the draw, so the last index.
  EXPECT_EQ(CUtils::ChooseWithProbs(std::vector<float>{0, 0}, 0.5f), 1);
  // An empty list has no last index, so the result is -1 and must be checked before indexing.
  EXPECT_EQ(CUtils::ChooseWithProbs(std::vector<float>{}, 0.5f), -1);
}

TEST(WeightedChoice, RandomDrawsFollowTheWeights) {
  World world(7);
  const std::array<float, 5> colorWeights = {200, 100, 100, 100, 100};
  std::array<int, 5> counts{};
  for (int i = 0; i < 6000; ++i) {
    ++counts[CUtils::ChooseRandomWithProbs(colorWeights)];
  }
  // The weights add up to 600, so 6000 draws give 6000 * 200 / 600 = 2000 here and 1000 for each
  // other index.
  EXPECT_NEAR(counts[0], 2000, 150);
  for (int i = 1; i < 5; ++i) {
    EXPECT_NEAR(counts[i], 1000, 120) << i;
  }
}

TEST(RandomElement, DrawsEveryElement) {
  World world(3);
  const std::vector<int> values = {4, 8, 15};
  std::array<int, 3> seen{};
  for (int i = 0; i < 300; ++i) {
    const int v = CUtils::GetRandom(values);
    seen[v == 4 ? 0 : v == 8 ? 1 : 2] += 1;
  }
  for (const int n : seen) {
    EXPECT_GT(n, 60);
  }
}

TEST(MiddlePoint, BendsLeftOfTheDirection) {
  // The push has the length given, whatever the distance between the points; equal points have no
  // direction, so they come back unchanged.
  EXPECT_EQ(CUtils::GetMiddlePoint({0, 0, 0}, {2, 0, 0}, 1), Vec3(1, 1, 0));
  EXPECT_EQ(CUtils::GetMiddlePoint({0, 0, 0}, {2, 0, 0}, -1), Vec3(1, -1, 0));
  EXPECT_EQ(CUtils::GetMiddlePoint({1, 2, 3}, {1, 2, 3}, 5), Vec3(1, 2, 3));
  // z is the plain midpoint and does not take part in the sideways push.
  EXPECT_EQ(CUtils::GetMiddlePoint({0, 0, -2}, {0, 4, 0}, 0.5f), Vec3(-0.5f, 2, -1));
}

TEST(PointerOverInterface, AsksTheEngineInput) {
  World world;
  GameObject* button = world.CreateObject("button");
  auto* target = button->AddComponent<PointerTarget>();
  target->interface = true;
  target->radius = 50;  // interface units around the screen centre
  world.input.PointerMove(270, 480);
  world.Step();
  EXPECT_TRUE(CUtils::IsPointerOverUIObject());
  world.input.PointerMove(10, 10);
  world.Step();
  EXPECT_FALSE(CUtils::IsPointerOverUIObject());
}

TEST(Children, DirectChildrenInOrder) {
  World world;
  GameObject* parent = world.CreateObject("parent");
  GameObject* a = world.CreateObject("a", parent);
  GameObject* b = world.CreateObject("b", parent);
  world.CreateObject("grandchild", a);
  EXPECT_EQ(CUtils::GetChildren(parent), (std::vector<GameObject*>{a, b}));
  EXPECT_TRUE(CUtils::GetChildren(nullptr).empty());
}

}  // namespace
