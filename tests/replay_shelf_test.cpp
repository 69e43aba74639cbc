/*
 * Checks the replay button of the level-complete dialog by playing a real level in a harness. The
 * fixture launches level 1, a test may install the save function, and ShowComplete then opens the
 * dialog so that controls can be found or tapped by path. The result is read back from the toast
 * and from whether the button is still there.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/World.h"
#include "scenes/ServiceTemplates.h"
#include "shell/ControlNames.h"
#include "shell/DialogController.h"
#include "shell/ReplayShelf.h"
#include "shell/Toast.h"
#include "support/PlayHarness.h"
#include "support/Tap.h"

namespace {

// The level-complete dialog offers the session's replay when the program keeps one.
class ReplayShelfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    play.world.Instantiate(SERVICES);
    ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
    play.Step(30);
  }
  // The save function is static and outlives the test. Left set, it would give the no-button test
  // a replay to keep, and the first test's lambda would hold a reference to a dead local counter.
  void TearDown() override { ReplayShelf::save = {}; }

  void ShowComplete() {
    DialogController::instance->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
    play.Step(60);
  }
  void Tap(const std::string& name) { TapControl(play.world, name); }
  std::string ToastText() const {
    // No toast, or a hidden one, reads as an empty string, so a comparison fails cleanly instead
    // of dereferencing null.
    const Toast* toast = Toast::instance.Get();
    return toast && toast->isShowing ? toast->messageText : "";
  }

  PlayHarness play;
};

TEST_F(ReplayShelfTest, SavingKeepsTheReplayOnceAndSaysSo) {
  int saves = 0;
  ReplayShelf::save = [&saves]() -> std::optional<std::string> {
    ++saves;
    return "/data/replays/level-1.replay";
  };
  ShowComplete();
  Tap("Complete/Save_replay");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ToastText(), "Replay saved");
  // Pressed twice: the button is gone after the first save.
  EXPECT_FALSE(FindControl(play.world, "Complete/Save_replay"));
}

TEST_F(ReplayShelfTest, AFailedSaveSaysSoAndTheButtonStays) {
  ReplayShelf::save = []() -> std::optional<std::string> { return std::nullopt; };
  ShowComplete();
  Tap("Complete/Save_replay");
  EXPECT_EQ(ToastText(), "The replay could not be saved");
  EXPECT_TRUE(FindControl(play.world, "Complete/Save_replay"));
}

TEST_F(ReplayShelfTest, WithoutAReplayToKeepThereIsNoButton) {
  ShowComplete();
  EXPECT_TRUE(FindControl(play.world, "Complete/Map"));
  EXPECT_FALSE(FindControl(play.world, "Complete/Save_replay"));
}

}  // namespace
