#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/SafeFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(WriteFileAtomically, WritesIntoNewFoldersThenReplacesWholly) {
  TempDir dir;
  const fs::path file = dir / "a/b/saved.json";
  ASSERT_TRUE(WriteFileAtomically(file, "first, and longer than what replaces it").Ok());
  EXPECT_EQ(ReadText(file), "first, and longer than what replaces it");

  ASSERT_TRUE(WriteFileAtomically(file, "second").Ok());
  EXPECT_EQ(ReadText(file), "second");
  EXPECT_FALSE(fs::exists(TempFileOf(file)));
}

// Each way a write can fail says why, keeps what was there and leaves no copy behind.
TEST(WriteFileAtomically, AFailedWriteKeepsTheOldFile) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(const TempDir&)> prepare;  // what stands in the way
    const char* cause;                            // a part of the message that names it
    const char* kept;                             // a file that must still hold "old"
  };
  const Case cases[] = {
      {"its folder is a file", "blocked/saved.json",
       [](const TempDir& dir) { WriteText(dir / "blocked", "old"); }, "blocked", "blocked"},
      {"its copy's name is taken by a folder", "saved.json",
       [](const TempDir& dir) {
         WriteText(dir / "saved.json", "old");
         fs::create_directory(dir / "saved.json.tmp");
       },
       "saved.json.tmp", "saved.json"},
      {"the file is a folder", "saved",
       [](const TempDir& dir) {
         fs::create_directory(dir / "saved");
         WriteText(dir / "saved/inside", "old");
       },
       "", "saved/inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.prepare(dir);
    const fs::path file = dir / c.file;

    const FileWrite written = WriteFileAtomically(file, "new");
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.problem.find(c.cause), std::string::npos) << written.problem;
    EXPECT_EQ(ReadText(dir / c.kept), "old");
    EXPECT_FALSE(fs::is_regular_file(TempFileOf(file)));
  }
}

}  // namespace
