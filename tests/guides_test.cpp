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

// The flag is read every frame from a cache; whatever changes the store behind the guide's back
// must show at once.
TEST(Guide, DoneFlagFollowsTheStoreWhateverChangesIt) {
  const std::string key = "is_guide_StoneBall_done";
  const Guide::Type type = Guide::Type::StoneBall;
  EXPECT_FALSE(Guide::IsDone(type));
  CPlayerPrefs::SetBool(key, true);
  EXPECT_TRUE(Guide::IsDone(type));
  CPlayerPrefs::DeleteKey(key);
  EXPECT_FALSE(Guide::IsDone(type));
  Guide::SetDone(type, true);
  const std::string withFlag = PrefStore::Instance().Text();
  CPlayerPrefs::DeleteAll();
  EXPECT_FALSE(Guide::IsDone(type));
  std::string error;
  ASSERT_TRUE(PrefStore::Instance().LoadText(withFlag, error)) << error;
  EXPECT_TRUE(Guide::IsDone(type));
  // Stored as plain text, the encrypted value no longer reads as a flag.
  CPlayerPrefs::_useRijndael = false;
  EXPECT_FALSE(Guide::IsDone(type));
  CPlayerPrefs::_useRijndael = true;
  EXPECT_TRUE(Guide::IsDone(type));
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

// Lookups go through a list kept as hints come and go, never a stale one.
TEST(GuideController, FindsHintsAddedAndForgetsHintsRemovedSinceTheLastLookup) {
  World world;
  auto* controller = world.CreateObject("guides")->AddComponent<GuideController>();
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), nullptr);
  Guide* rail = MakeGuide(world, Guide::Type::RailCannon);
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), rail);

  // Marked for destruction, it is gone for lookups before the end of the frame.
  world.Destroy(rail->gameObject());
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), nullptr);
  world.Step();
  Guide* again = MakeGuide(world, Guide::Type::RailCannon);
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), again);
  again->gameObject()->SetActive(false);
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), nullptr);
  again->gameObject()->SetActive(true);

  // Another world's hints are not this scene's.
  {
    World other;
    MakeGuide(other, Guide::Type::IcedBall);
    EXPECT_EQ(controller->GetGuide(Guide::Type::IcedBall), nullptr);
  }
  EXPECT_EQ(controller->GetGuide(Guide::Type::RailCannon), again);
}

}  // namespace
