/*
 * Tests replay files from text to whole program runs. The parser is given malformed and valid
 * texts, and recorded pointer positions are queued into a second world to compare pixels. The game
 * binary is then run to record a session and replay it, with the two state snapshots compared as
 * text. The program runs pass files through a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/Replay.h"
#include "app/Script.h"
#include "engine/World.h"
#include "support/TempDir.h"

namespace {

const std::string HEADER = std::string("# orbchain replay 1\n# version ") + ORB_VERSION +
                           "\n# seed 3\n# size 540x960\n# level 2\n";

struct BadReplay {
  const char* name;
  std::string text;
  // Compared with the whole error text, so a change of wording in the parser must be made here
  // too.
  const char* message;
};

class BadReplays : public testing::TestWithParam<BadReplay> {};

TEST_P(BadReplays, AreRefusedNamingTheLine) {
  Replay replay;
  std::string error;
  EXPECT_FALSE(ParseReplay(GetParam().text, replay, error));
  EXPECT_EQ(error, GetParam().message);
}

// Problems tied to one line name its number. Those that concern the recording as a whole, such as
// a missing end or an input at frame 30 when the end is frame 20, carry only the "replay:" prefix.
// Each name becomes part of a test's name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Replay, BadReplays,
    testing::Values(
        BadReplay{"NotAReplay", "12 down 0 0\n",
                  "replay line 1: not an orbchain replay (it should start with \"# orbchain "
                  "replay 1\")"},
        BadReplay{"OtherVersion", "# orbchain replay 1\n# version 0.0.9\n",
                  "replay line 2: recorded by orbchain \"0.0.9\", this is orbchain " ORB_VERSION},
        BadReplay{"BadSeed", "# orbchain replay 1\n# version " ORB_VERSION "\n# seed -4\n",
                  "replay line 3: the seed \"-4\" is not a whole number"},
        BadReplay{"Unfinished", HEADER + "10 down 0 0\n",
                  "replay: no \"# frames\" (the recording did not finish) line"},
        BadReplay{"MalformedInput", HEADER + "10 down 0\n# frames 20\n",
                  "replay line 6: down needs X and Y in world units"},
        BadReplay{"UnknownKey", HEADER + "10 key f13\n# frames 20\n",
                  "replay line 6: unknown key \"f13\""},
        BadReplay{"InputAfterTheEnd", HEADER + "30 up\n# frames 20\n",
                  "replay: an input at frame 30 comes after the end, frame 20"},
        BadReplay{"WritesAFile", HEADER + "5 dump /tmp/x.json\n# frames 20\n",
                  "replay: a replay writes no files, but one asks to dump \"/tmp/x.json\""}),
    [](const testing::TestParamInfo<BadReplay>& info) { return info.param.name; });

TEST(Replay, HeaderAndInputsAreRead) {
  Replay replay;
  std::string error;
  // Two inputs share frame 5, the pause before the resume, and the check of kinds below expects
  // them in the order written.
  ASSERT_TRUE(ParseReplay(HEADER +
                              "# prefs {}\n1 move 0.5 -1\n2 secondary\n3 key space\n4 wheel -2\n"
                              "5 app-pause\n5 app-resume\n6 up 1 2\n# frames 9\n",
                          replay, error))
      << error;
  EXPECT_EQ(replay.start.seed, 3u);
  EXPECT_EQ(replay.start.level, 2);
  EXPECT_EQ(replay.start.prefs, "{}");
  EXPECT_EQ(replay.frames, 9);
  using Kind = ScriptAction::Kind;
  const std::vector<Kind> kinds{Kind::Move,     Kind::Secondary, Kind::Key, Kind::Wheel,
                                Kind::AppPause, Kind::AppResume, Kind::Up};
  // Stops the test on a wrong count, since the loop and the checks after it index into the
  // actions.
  ASSERT_EQ(replay.script.actions.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(replay.script.actions[i].kind, kinds[i]) << i;
  }
  EXPECT_EQ(replay.script.actions[2].key, Input::Key::Space);
  // A wheel action keeps its amount in the x of its point.
  EXPECT_FLOAT_EQ(replay.script.actions[3].point.x, -2);
  // This "up" was written with a position, "up 1 2", which the flag records.
  EXPECT_TRUE(replay.script.actions[6].upAt);
}

// The recorder writes world units; read back they must press the very same pixel, at any
// window size, or a replayed aim or button press could land a hair away.
TEST(Replay, RecordedPointsPressTheSamePixels) {
  for (const auto& [width, height] : {std::pair{540, 960}, {1080, 1920}, {433, 771}}) {
    World world(1);
    world.screenWidth = width;
    world.screenHeight = height;
    ReplayRecorder recorder(world, {});
    std::vector<Vec3> pixels;
    for (int i = 0; i < 200; ++i) {
      // Scatters the points over the window with fractions of a pixel: at 540x960, i = 5 gives x =
      // 185 + 0.5 and y = 265 + 0.5. Quarters and halves are exact in a float at this size, so the
      // inputs themselves add no rounding.
      const Vec3 p(float(i * 37 % width) + (i % 3) * 0.25f, float(i * 53 % height) + 0.5f, 0);
      pixels.push_back(p);
      world.input.PointerMove(p.x, p.y);
    }
    // All 200 moves are still queued at this point, as the world has not been stepped, so one
    // capture takes them together.
    recorder.Capture(world);
    Replay replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(recorder.Text(1), replay, error)) << error;

    World again(1);
    again.screenWidth = width;
    again.screenHeight = height;
    for (const ScriptAction& action : replay.script.actions) {
      ASSERT_TRUE(QueueInput(again, action, error)) << error;
    }
    // One queued input per recorded move, neither merged nor dropped; the loop below relies on
    // equal lengths.
    ASSERT_EQ(again.input.Queued().size(), pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Exact equality on purpose: a tolerance would hide the small drift this test looks for.
      EXPECT_EQ(again.input.Queued()[i].x, pixels[i].x) << width << " " << i;
      EXPECT_EQ(again.input.Queued()[i].y, pixels[i].y) << width << " " << i;
    }
  }
}

// Returns the raw status of std::system, which is 0 when the command exits with 0. Output is
// discarded, so a failing run shows only its status.
int Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// A session that began from a player's save data (rubies spent, boosters stocked) replays
// without that data folder to the same final snapshot, and leaves the folder as it was.
TEST(Replay, AHeadlessSessionPlaysAgainToTheSameSnapshot) {
  TempDir dir;
  const std::string game = ORB_GAME_BINARY;
  const std::string data = " --data-dir " + (dir / "data").string();
  // Saves a coin count first, so the recorded session does not start from empty preferences.
  ASSERT_EQ(Shell(std::string(ORB_PREFS_BINARY) + data + " set coins int 3"), 0);
  ASSERT_EQ(
      Shell(game + data + " --headless --level 2 --seed 5 --autoplay --frames 1500 --record " +
            (dir / "run.replay").string() + " --dump-state " + (dir / "first.json").string()),
      0);
  // Read after the recording run and before the replay, so only changes made by the replay can
  // make the last check fail.
  const std::string saved = ReadText(dir / "data" / "prefs.json");
  // Gets no --data-dir: what the session started from has to come out of the recording.
  ASSERT_EQ(Shell(game + " --headless --replay " + (dir / "run.replay").string() +
                  " --dump-state " + (dir / "again.json").string()),
            0);
  EXPECT_EQ(ReadText(dir / "again.json"), ReadText(dir / "first.json"));
  EXPECT_EQ(ReadText(dir / "data" / "prefs.json"), saved);
}

TEST(Replay, AReplayOfAMissingLevelIsRefusedNamingTheLine) {
  TempDir dir;
  WriteText(dir / "gone.replay", std::string("# orbchain replay 1\n# version ") + ORB_VERSION +
                                     "\n# seed 1\n# size 540x960\n# level 999\n# frames 5\n");
  const std::string command = std::string(ORB_GAME_BINARY) + " --headless --replay " +
                              (dir / "gone.replay").string() + " 2>" + (dir / "err").string();
  // std::system returns a wait status, so the exit code has to be extracted before it is compared
  // with 2.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_TRUE(std::regex_search(ReadText(dir / "err"), std::regex("gone.replay: replay line 5: ")))
      << ReadText(dir / "err");
}

// Every shipped level: a windowed session of the built-in player under a virtual display,
// replayed headless, ends in the same snapshot.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  // Counts up from 1 and stops at the first number without a file, so levels after a gap in the
  // numbering would not be tested.
  for (int n = 1; std::filesystem::exists(std::filesystem::path(ORB_CONTENT_DIR) / "levels" /
                                          ("Level_" + std::to_string(n) + ".json"));
       ++n) {
    levels.push_back(n);
  }
  return levels;
}

class WindowedReplay : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so machines without the
    // virtual display report a skip rather than a failure.
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    }
  }
};

TEST_P(WindowedReplay, PlaysAgainHeadlessToTheSameSnapshot) {
  TempDir dir;
  const std::string game = ORB_GAME_BINARY;
  ASSERT_EQ(
      Shell(std::string(ORB_TESTS_DIR) + "/xvfb_screenshot.sh --size 540x960 -- " + game +
            " --level " + std::to_string(GetParam()) + " --autoplay --frames 420 --data-dir " +
            (dir / "data").string() + " --record " + (dir / "run.replay").string() +
            " --dump-state " + (dir / "window.json").string()),
      0);
  ASSERT_EQ(Shell(game + " --headless --replay " + (dir / "run.replay").string() +
                  " --dump-state " + (dir / "headless.json").string()),
            0);
  const std::string window = ReadText(dir / "window.json");
  // Two empty snapshots would compare equal, so the windowed one must have content for the match
  // to mean anything.
  EXPECT_FALSE(window.empty());
  EXPECT_EQ(ReadText(dir / "headless.json"), window);
}

INSTANTIATE_TEST_SUITE_P(Levels, WindowedReplay, testing::ValuesIn(ShippedLevels()));

}  // namespace
