// A whole game with the keyboard alone, in the window: from the home scene to the map, level 1
// played to a win and the level-complete window walked back to the map, by key events only.
// The keys come from a player that knows only the keyboard, playing the game headless as the
// program starts it; the program then plays the same script in a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ContentFolder.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "shell/ReplayShelf.h"
#include "support/KeyboardPlayer.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr std::uint64_t SEED = 3;
constexpr int WIDTH = 540, HEIGHT = 960;
constexpr int MAX_FRAMES = 60 * 150;
// Time on the map at the end, for its fade-in.
constexpr std::int64_t AFTER_FRAMES = 90;

Json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, false);
}

class KeyboardGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    }
    // The game's content with a short level 1, and a level 2 for the win to open.
    std::filesystem::create_directories(content / "levels");
    for (const char* part : {"settings.json", "store.json", "paths"}) {
      std::filesystem::create_symlink(std::filesystem::path(ORB_CONTENT_DIR) / part,
                                      content / part);
    }
    for (const char* level : {"Level_1.json", "Level_2.json"}) {
      std::filesystem::copy_file(FixtureLevel("keyboard_short.json"), content / "levels" / level);
    }
  }
  void TearDown() override { ReplayShelf::save = {}; }

  TempDir dir;
  const std::filesystem::path content = dir / "content";
};

TEST_F(KeyboardGame, PlaysFromHomeToAWonLevelAndWalksTheCompleteWindowToTheMap) {
  // Headless, as the program starts the game: the services, then the home scene. A window
  // with a data folder offers to save the replay, so its level-complete window has that
  // button too.
  SetContentFolder(content);
  ReplayShelf::save = [] { return std::optional<std::string>(); };
  Application::ClearQuitRequest();
  KeyboardPlayer player;
  std::int64_t frames = 0;
  {
    World world(SEED);
    world.screenWidth = WIDTH;
    world.screenHeight = HEIGHT;
    RegisterGameTemplates(world.templates());
    RegisterScenes(world.scenes());
    world.Instantiate(SERVICES);
    world.LoadSceneNow(HOME_SCENE);
    while (world.FrameCount() < MAX_FRAMES && player.stage() != KeyboardPlayer::Stage::Done &&
           player.stage() != KeyboardPlayer::Stage::Stuck) {
      player.Act(world);
      world.Step();
    }
    ASSERT_EQ(player.stage(), KeyboardPlayer::Stage::Done) << Snapshot(world).dump();
    frames = world.FrameCount() + AFTER_FRAMES;
  }
  EXPECT_GT(player.Shots(), 3);

  // Key events and nothing else: arrows that turned the cannon, Space, Enter.
  std::istringstream lines(player.Script());
  std::set<std::string> keys;
  for (std::string line; std::getline(lines, line);) {
    std::smatch key;
    ASSERT_TRUE(std::regex_match(line, key, std::regex(R"(\d+ (key|keyup) (\w+))"))) << line;
    keys.insert(key[2].str());
  }
  EXPECT_TRUE(keys.count("left") || keys.count("right"));
  EXPECT_TRUE(keys.count("space") && keys.count("enter"));

  // The same keys in a window.
  const std::string script = player.Script() + std::to_string(player.CompleteFrame()) + " dump " +
                             (dir / "complete.json").string() + "\n";
  WriteText(dir / "keys.txt", script);
  const std::string command =
      std::string(ORB_TESTS_DIR) + "/xvfb_screenshot.sh --size 540x960 -- " + ORB_GAME_BINARY +
      " --content " + content.string() + " --seed " + std::to_string(SEED) + " --data-dir " +
      (dir / "data").string() + " --script " + (dir / "keys.txt").string() + " --frames " +
      std::to_string(frames) + " --dump-state " + (dir / "end.json").string() + " >" +
      (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir / "log");

  const Json complete = ReadJson(dir / "complete.json");
  ASSERT_TRUE(complete.is_object()) << ReadText(dir / "log");
  EXPECT_EQ(complete["scene"]["name"], "Play");
  EXPECT_EQ(complete["session"]["isWin"], true) << complete["session"];
  EXPECT_EQ(complete["dialogs"][0]["type"], "Complete") << complete["dialogs"];

  const Json end = ReadJson(dir / "end.json");
  ASSERT_TRUE(end.is_object()) << ReadText(dir / "log");
  EXPECT_EQ(end["scene"]["name"], "Map");
  EXPECT_EQ(end["map"]["unlockLevel"], 2);
  EXPECT_GE(end["map"]["buttons"][0]["stars"], 1);
  EXPECT_EQ(end["map"]["buttons"][1]["locked"], false);
}

}  // namespace
