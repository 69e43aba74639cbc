#include <gtest/gtest.h>

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Guide.h"
#include "shell/GuideController.h"
#include "support/TempDir.h"

namespace {

void StepFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.Step();
  }
}

// A hint object with its (hidden) content as a child.
Guide* MakeGuide(World& world, Guide::Type type, float autoHide = -1) {
  GameObject* obj = world.CreateObject("guide");
  GameObject* content = world.CreateObject("content", obj);
  content->SetActive(false);
  auto* guide = obj->AddComponent<Guide>();
  guide->type = type;
  guide->content = content;
  guide->autoHideAfterTime = autoHide;
  return guide;
}

TEST(Guide, StaysUntilDoneAndIsRememberedInLaterRuns) {
  TempDir dir;
  const auto saved = dir / "prefs.dat";
  ASSERT_TRUE(PrefStore::Instance().Open(saved));
  {
    World world;
    Guide* guide = MakeGuide(world, Guide::Type::SwitchBalls);
    guide->SetMessage("Touch the cannon to swap balls");
    guide->Show();
    StepFrames(world, 600);
    EXPECT_TRUE(guide->IsContentActive());
    EXPECT_FALSE(Guide::IsDone(Guide::Type::SwitchBalls));
    guide->Done();
    EXPECT_FALSE(guide->IsContentActive());
    EXPECT_EQ(guide->messageText, "Touch the cannon to swap balls");
  }
  ASSERT_TRUE(CPlayerPrefs::Save());

  // Another store forgets it; the saved file still has it.
  ASSERT_TRUE(PrefStore::Instance().Open(dir / "other.dat"));
  EXPECT_FALSE(Guide::IsDone(Guide::Type::SwitchBalls));
  ASSERT_TRUE(PrefStore::Instance().Open(saved));
  EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));
  EXPECT_FALSE(Guide::IsDone(Guide::Type::TipSkipBall));
}

TEST(Guide, CompletesItselfAfterItsTime) {
  World world;
  Guide* guide = MakeGuide(world, Guide::Type::TipSkipBall, 2);
  guide->Show();
  EXPECT_TRUE(guide->IsContentActive());
  StepFrames(world, 119);
  EXPECT_TRUE(guide->IsContentActive());
  world.Step();
  EXPECT_FALSE(guide->IsContentActive());
  EXPECT_TRUE(Guide::IsDone(Guide::Type::TipSkipBall));
}

TEST(GuideController, ActsOnTheActiveHintsByType) {
  World world;
  auto* controller = world.CreateObject("guides")->AddComponent<GuideController>();
  ASSERT_EQ(GuideController::instance, controller);
  Guide* first = MakeGuide(world, Guide::Type::BeatBoss2);
  Guide* second = MakeGuide(world, Guide::Type::BeatBoss2);
  Guide* swap = MakeGuide(world, Guide::Type::SwitchBalls);
  Guide* inactive = MakeGuide(world, Guide::Type::TipSwitchBalls);
  inactive->gameObject()->SetActive(false);

  controller->UpdateList();
  EXPECT_EQ(controller->guides.size(), 3u);
  EXPECT_EQ(controller->GetGuide(Guide::Type::BeatBoss2), first);
  EXPECT_EQ(controller->GetGuide(Guide::Type::TipSwitchBalls), nullptr);
  EXPECT_FALSE(controller->IsShowing());
  EXPECT_FALSE(controller->IsShowing(Guide::Type::TipSwitchBalls));

  controller->Show(Guide::Type::SwitchBalls);
  EXPECT_TRUE(controller->IsShowing());
  EXPECT_TRUE(controller->IsShowing(Guide::Type::SwitchBalls));
  EXPECT_FALSE(controller->IsShowing(Guide::Type::BeatBoss2));

  // Only the first hint of a type counts for IsShowing(type); Done reaches all of them.
  second->Show();
  EXPECT_FALSE(controller->IsShowing(Guide::Type::BeatBoss2));
  first->Show();
  EXPECT_TRUE(controller->IsShowing(Guide::Type::BeatBoss2));
  controller->Done(Guide::Type::BeatBoss2);
  EXPECT_FALSE(first->IsContentActive());
  EXPECT_FALSE(second->IsContentActive());
  EXPECT_TRUE(swap->IsContentActive());
  EXPECT_TRUE(Guide::IsDone(Guide::Type::BeatBoss2));

  controller->Show(Guide::Type::TipSwitchBalls);  // not in the scene: nothing happens
  EXPECT_FALSE(inactive->IsContentActive());

  world.Destroy(swap->gameObject());
  world.Step();
  EXPECT_FALSE(controller->IsShowing());
}

}  // namespace
