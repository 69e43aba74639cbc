/*
 * Feeds bad input to the loaders and the JSON helpers and checks the error text that comes back. A
 * table wraps four loaders in one signature, path in and error out, and the first test runs it
 * against a table of bad files. The second test calls the parser and the excerpt functions
 * directly and pins down the exact nesting limit.
 */
#include "engine/ContentRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "chain/LevelLoader.h"
#include "chain/PathSetFile.h"
#include "shell/GameSettings.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Loader {
  const char* name;
  bool readsJson;
  std::function<std::string(const fs::path&)> load;  // the error, "" when it loaded
};

const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      {"level record", true, [](const fs::path& file) { return LoadLevelFile(file).error; }},
      {"path set", true, [](const fs::path& file) { return LoadPathSetFile(file).error; }},
      {"settings", true,
       [](const fs::path& file) {
         std::string error;
         return GameSettings::LoadFrom(file, error) ? "" : error;
       }},
      {"script", false,
       [](const fs::path& file) {
         Script script;
         std::string error;
         return Script::Load(file.string(), script, error) ? "" : error;
       }},
  };
  return loaders;
}

// Whatever a player passes on the command line or leaves in the content folder: every loader
// refuses it in one line naming the file, without hanging, reading without bound or recursing
// once per bracket.
TEST(HostileFiles, EveryLoaderRefusesThemNamingTheFile) {
  TempDir dir;
  const fs::path fifo = dir / "pipe";
  // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
  // loader must look at the file's type first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.json";
  // One byte over 16 MiB: 16 * 1,048,576 + 1 = 16,777,217.
  WriteText(huge, std::string((16 << 20) + 1, ' '));
  const fs::path nested = dir / "nested.json";
  WriteText(nested, std::string(100000, '[') + std::string(100000, ']'));
  const fs::path beyondDouble = dir / "beyond_double.json";
  // 1e400 fits the JSON number grammar but exceeds the largest double, about 1.8e308.
  WriteText(beyondDouble, R"({"speed": 1e400, "controlPoints": [[1e400, 0]]})");

  struct Case {
    fs::path file;
    const char* problem;  // "" where the system's own words vary
    bool jsonOnly;
  };
  const std::vector<Case> cases = {
      {dir.Path(), "is a folder, not a file", false},
      {"/dev/zero", "not a regular file", false},
      {fifo, "not a regular file", false},
      {"/proc/self/mem", "", false},
      {huge, "larger than the limit", false},
      {nested, "nested deeper than 32 levels", true},
      {beyondDouble, "not valid JSON", true},
  };
  for (const Loader& loader : Loaders()) {
    for (const Case& c : cases) {
      if (c.jsonOnly && !loader.readsJson) {
        continue;
      }
      SCOPED_TRACE(std::string(loader.name) + " " + c.file.string());
      const std::string error = loader.load(c.file);
      ASSERT_FALSE(error.empty());
      EXPECT_EQ(error.find(c.file.string()), 0u) << error;
      // An empty problem is found at position 0 of any string, so this check passes for the case
      // without fixed words.
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      EXPECT_LT(error.size(), 400u) << error;
    }
  }
}

TEST(HostileFiles, ExcerptsAreShortEscapedAndOneLine) {
  const JsonDocument document =
      ParseJsonText(R"({"text": ")" + std::string(500, 'x') + R"(", "odd": "a\nb\u0000\u00e9"})");
  ASSERT_TRUE(document.Ok()) << document.problem;
  EXPECT_LT(Excerpt(document.value).size(), 50u);
  // Parsing turns the escapes into a real newline, a zero character and an accented letter; the
  // excerpt must write them back as plain ASCII escapes.
  EXPECT_EQ(Excerpt(document.value["odd"]), R"("a\nb\u0000\u00e9")");
  EXPECT_EQ(TextExcerpt("bad\xff"), R"("bad\ufffd")");
  // Depth 32 is the last one accepted and 33 the first refused.
  EXPECT_FALSE(ParseJsonText(std::string(33, '[') + std::string(33, ']')).Ok());
  EXPECT_TRUE(ParseJsonText(std::string(32, '[') + std::string(32, ']')).Ok());
}

}  // namespace
