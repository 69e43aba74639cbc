/*
 * Checks where the program looks for its content, how absent parts are reported, and that a game
 * starts or stops according to the folder it is given. The last two tests call RunGame and then
 * read ContentFolder(), whose value outlives the call: a refused folder must leave it on the
 * build's own, an accepted one must replace it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/ContentFolder.h"
#include "support/TempDir.h"

namespace {

TEST(ContentFolder, AnInstalledProgramLooksBesideItselfFirst) {
  const auto candidates = ContentCandidates("/opt/orbchain/bin/orbchain");
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), std::filesystem::path("/opt/orbchain/share/orbchain"));
}

TEST(ContentFolder, NamesEachMissingPart) {
  TempDir dir;
  // A missing root is reported alone, not once for each part it should hold.
  EXPECT_EQ(MissingContent(dir.Path() / "nothing"),
            std::vector<std::string>{(dir.Path() / "nothing").string()});
  std::ofstream(dir.Path() / "settings.json") << "{}";
  std::filesystem::create_directory(dir.Path() / "paths");
  // Settings and paths now exist, so only levels is left; a missing subfolder is reported with a
  // trailing slash.
  EXPECT_EQ(MissingContent(dir.Path()),
            std::vector<std::string>{(dir.Path() / "levels").string() + "/"});
  EXPECT_TRUE(MissingContent(ORB_CONTENT_DIR).empty());
}

TEST(ContentFolder, ABrokenContentFolderStopsTheGameWithItsMessage) {
  TempDir dir;
  Options options;
  options.contentDir = (dir.Path() / "content").string();
  options.headless = true;
  options.frames = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "orbchain: the game's content is missing: " + options.contentDir + "\n");
  EXPECT_EQ(ContentFolder(), std::filesystem::path(ORB_CONTENT_DIR));
}

TEST(ContentFolder, ACopiedContentFolderIsPlayedFrom) {
  TempDir dir;
  std::filesystem::copy(ORB_CONTENT_DIR, dir / "content", std::filesystem::copy_options::recursive);
  Options options;
  options.contentDir = (dir / "content").string();
  options.level = 1;
  options.headless = true;
  options.frames = 2;
  EXPECT_EQ(RunGame(options), 0);
  EXPECT_EQ(ContentFolder(), dir / "content");
}

}  // namespace
