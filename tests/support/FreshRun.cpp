// Every case starts as a fresh run of the game would, so the cases pass together in one
// process as well as one per process: the class-wide state that lives for a whole run (the
// save store, settings, counters, the state stack) and the seams tests set (clocks,
// folders, hooks, log sinks) are put back to their start-of-run values before each case.

#include <gtest/gtest.h>

#include <string>

#include "chain/LevelLoader.h"
#include "engine/ContentFolder.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "scenes/RunState.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/GameSettings.h"

namespace {

class FreshRun : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    PrefStore::Instance() = PrefStore();
    std::string error;
    ASSERT_TRUE(GameSettings::LoadFrom(ORB_CONTENT_DIR "/settings.json", error)) << error;
    CPlayerPrefs::_useRijndael = true;
    CUtils::SetClockForTest({});
    Log::SetSink({});
    SetLevelsFolder({});
    SetContentFolder(ORB_CONTENT_DIR);
    ResetRunState();
  }
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRun);
  return true;
}();

}  // namespace
