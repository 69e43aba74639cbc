#include "scenes/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path CHECK = std::filesystem::path(ORB_TEST_DATA_DIR) / "check";

std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) {
    text += problem + "\n";
  }
  return text;
}

// The shipped levels, boards and path sets keep every rule.
TEST(LevelCheck, ShippedContentIsClean) {
  const std::vector<std::string> problems = CheckContent(ORB_CONTENT_DIR);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(LevelCheck, CleanFixtureHasNoProblem) {
  const std::vector<std::string> problems =
      CheckLevelFile(CHECK / "levels" / "clean.json", CHECK / "paths");
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

struct Broken {
  const char* level;    // under tests/data/check/levels
  const char* file;     // the file the line names: "" the level itself, else a path set's stem
  const char* field;    // the field the line names
  const char* problem;  // the start of what the line says is wrong
};

class LevelCheckFinds : public testing::TestWithParam<Broken> {};

// Each fixture breaks one rule of a clean level and gets exactly one line for it.
TEST_P(LevelCheckFinds, OneLineNamingFileAndField) {
  const Broken& broken = GetParam();
  const std::filesystem::path level = CHECK / "levels" / (std::string(broken.level) + ".json");
  const std::filesystem::path named =
      *broken.file ? CHECK / "paths" / (std::string(broken.file) + ".json") : level;
  const std::vector<std::string> problems = CheckLevelFile(level, CHECK / "paths");
  ASSERT_EQ(problems.size(), 1u) << Lines(problems);
  const std::string expected =
      named.string() + ": field \"" + broken.field + "\": " + broken.problem;
  EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0] << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelCheckFinds,
    testing::Values(
        Broken{"short", "CheckShort", "paths[0]", "the track is 30.5 units long"},
        Broken{"entry_on_board", "CheckEntryOnBoard", "paths[0]",
               "the entry (-3.00, 6.60) lies on the board"},
        Broken{"score_bar", "CheckScoreBar", "paths[0]", "runs under the score bar"},
        Broken{"footer", "CheckFooter", "paths[0]", "runs over the footer"},
        Broken{"side", "CheckSide", "paths[0]", "leaves the board's side"},
        Broken{"hole_side", "CheckHoleSide", "paths[0]", "the hole (-4.40, -3.40)"},
        Broken{"cannon_near", "CheckGood", "paths[0]",
               "comes within 1.87 of the cannon of cannon_near.json (0.00, -2.50)"},
        Broken{"cannon_far", "CheckGood", "paths[0]", "comes no nearer than 5.60 to the cannon"},
        // A rail cannon slides across the board: distance is measured to its rail.
        Broken{"rail_near", "CheckGood", "paths[0]",
               "comes within 1.89 of the cannon of rail_near.json (0.00, -4.50) at (4.76, -2.61)"},
        Broken{"lanes", "CheckLanes", "paths[0]", "lanes at"},
        Broken{"two_tracks", "CheckTwoTracks", "paths[1]", "comes 0.50 from paths[0]"},
        Broken{"num_paths", "", "numPaths", "is 2, but path set \"CheckGood\" has 1"},
        Broken{"unknown_board", "", "quad", "no board named \"Board9\""},
        Broken{"no_board", "", "quad", "the level names no board"},
        Broken{"boss_off_screen", "", "worldMovingPoints[1]",
               "the way point (5.50, 2.00) lies off the play screen"},
        Broken{"no_path_set", "", "paths", "no path set named \"Nowhere\""},
        Broken{"broken_record", "", "speed", "expected a number"},
        Broken{"broken_path_set", "CheckBroken", "paths[0].controlPoints",
               "expected a list of at least 2 points"}),
    [](const testing::TestParamInfo<Broken>& info) {
      std::string name = info.param.level;
      std::erase(name, '_');
      return name;
    });

// A folder of levels: the records are numbered without a gap and nothing else sits among them.
TEST(LevelCheck, NumberingGapAndStrayFilesAreFound) {
  const std::filesystem::path gap = CHECK / "gap";
  const std::vector<std::string> problems = CheckContent(gap);
  const std::vector<std::string> expected = {
      (gap / "levels" / "notes.txt").string() + ": not a level record name (Level_N.json)",
      (gap / "levels").string() +
          ": Level_2.json is missing; levels are numbered from 1 without a gap"};
  EXPECT_EQ(problems, expected) << Lines(problems);
}

}  // namespace
