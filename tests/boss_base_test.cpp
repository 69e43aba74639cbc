/*
 * Checks the heart display, the hurt flash and the creature's eye and attack animation without
 * launching a level. A test builds a bare World, puts the piece under test on an object and sets
 * its fields. The display is driven by direct calls to Hit, while the flash and the animator need
 * world.Step to advance, after which the test reads back what they left on the renderer or in the
 * pose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bosses/HeartDisplay.h"
#include "bosses/HurtFlashEffect.h"
#include "bosses/MeshRenderer.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "scenes/CreatureKit.h"

namespace {

// Widths of the three hearts after a number of hits, in fifths of the full width.
struct HeartCase {
  int hits;
  std::vector<int> fifths;
  bool lastHitKills;
};

class HeartWidths : public ::testing::TestWithParam<HeartCase> {};

TEST_P(HeartWidths, ThreeHeartsOfFiveDrainFromTheLast) {
  World world;
  GameObject* boss = world.CreateObject("Boss");
  HeartDisplay hearts;
  hearts.Build(BuildHeartDisplay(world, *boss, 3, {0, 1, 0}), 5);
  ASSERT_EQ(hearts.heartCount, 3);
  ASSERT_EQ(hearts.heartRemain, 15);
  const float full = hearts.maxWidth;
  ASSERT_GT(full, 0);
  bool killed = false;
  for (int i = 0; i < GetParam().hits; ++i) {
    // Keeps the answer of the last hit alone: the 15th hit on 15 units returns true, the 16th
    // finds nothing left and returns false.
    killed = hearts.Hit();
  }
  EXPECT_EQ(killed, GetParam().lastHitKills);
  for (int heart = 0; heart < 3; ++heart) {
    // Six hits leave 9 of 15 units, counted from the first heart: 5, 4 and 0 fifths.
    EXPECT_FLOAT_EQ(hearts.WidthOf(heart), full * float(GetParam().fifths[heart]) / 5)
        << "heart " << heart;
  }
  // The height of a fill rectangle never changes.
  EXPECT_FLOAT_EQ(hearts.masks[2]->height, full);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, HeartWidths,
    ::testing::Values(HeartCase{1, {5, 5, 4}, false}, HeartCase{5, {5, 5, 0}, false},
                      HeartCase{6, {5, 4, 0}, false}, HeartCase{15, {0, 0, 0}, true},
                      // Hits after death stay inside the display.
                      HeartCase{16, {0, 0, 0}, false}, HeartCase{40, {0, 0, 0}, false}));

TEST(HeartDisplayTest, AHudWithoutHeartsGivesNoUnitsAndHitsTouchNothing) {
  World world;
  HeartDisplay hearts;
  hearts.Build(world.CreateObject("EmptyHud"), 5);
  EXPECT_EQ(hearts.heartCount, 0);
  EXPECT_EQ(hearts.heartRemain, 0);
  EXPECT_FALSE(hearts.Hit());
  EXPECT_FLOAT_EQ(hearts.WidthOf(0), 0);
}

TEST(HurtFlash, ANegativeCountFlashesThreeTimesInATenthOfASecond) {
  World world;
  GameObject* boss = world.CreateObject("Boss");
  auto* renderer = boss->AddComponent<MeshRenderer>();
  auto* flash = boss->AddComponent<HurtFlashEffect>();
  flash->flashCount = -1;
  flash->flashColor = {1, 0.5f, 0.5f, 1};
  world.Step();
  flash->Flash();
  std::vector<float> phases{renderer->GetFloat("_FillPhase")};
  for (int frame = 0; frame < 10; ++frame) {
    world.Step();
    phases.push_back(renderer->GetFloat("_FillPhase"));
  }
  int onsets = 0;
  for (std::size_t i = 0; i < phases.size(); ++i) {
    // A flash begins where the phase is 1 after a 0, or at the first sample, taken before any
    // step. Phases 1, 1, 0, 1 would count as two.
    onsets += phases[i] == 1 && (i == 0 || phases[i - 1] == 0);
  }
  EXPECT_EQ(onsets, 3);
  EXPECT_EQ(phases.back(), 0);
  EXPECT_EQ(renderer->GetColor("_FillColor"), (Color{1, 0.5f, 0.5f, 1}));
}

TEST(CreatureLook, EyesTurnTowardTheCannonAndAHitDoesNotCancelAWindUp) {
  World world;
  world.CreateObject("Cannon")->tag = "Cannon";
  world.FindWithTag("Cannon")->SetPosition({3, -4, 0});
  GameObject* boss = world.CreateObject("Boss");
  auto* anim = boss->AddComponent<Animator>(CreatureKit::CreatureAnimation(0.5f));
  world.Step();
  // The cannon lies 5 units away at (3, -4), so the unit direction is (0.6, -0.8).
  CreaturePose pose = CreatureKit::ReadCreaturePose(*boss);
  EXPECT_NEAR(pose.look.x, 0.6f, 1e-5f);
  EXPECT_NEAR(pose.look.y, -0.8f, 1e-5f);

  anim->SetTrigger("Attack");
  world.Step();
  // Arrives one step into the attack, which must still be running ten frames later.
  anim->SetTrigger("Hurt");
  for (int frame = 0; frame < 10; ++frame) {
    world.Step();
  }
  EXPECT_EQ(anim->CurrentStateName(), CreatureStates::ATTACK);
  EXPECT_GT(CreatureKit::ReadCreaturePose(*boss).windUp, 0.2f);
}

}  // namespace
