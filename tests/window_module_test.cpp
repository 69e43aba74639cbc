// The game loads SDL's window, drawing and sound (its window module) only for a run that shows
// a window or draws a screenshot: a headless run starts without them, and a game whose module
// is missing or broken says so and stops instead of crashing, while its headless play still
// works.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

Outcome RunShell(const std::string& command) {
  Outcome outcome;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    return outcome;
  }
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), int(buffer.size()), pipe)) {
    outcome.output += buffer.data();
  }
  const int status = ::pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

const std::string CONTENT = std::string(" --content ") + ORB_CONTENT_DIR;

TEST(WindowModule, OnlyRunsThatDrawLoadSdl) {
  TempDir dir;
  // The dynamic loader names every library it opens.
  const std::string game = std::string("LD_DEBUG=files ") + ORB_GAME_BINARY + CONTENT +
                           " --headless --level 1 --frames 2";
  const Outcome headless = RunShell(game);
  ASSERT_EQ(headless.status, 0) << headless.output;
  EXPECT_EQ(headless.output.find("libSDL2"), std::string::npos);

  const Outcome screenshot = RunShell(game + " --screenshot " + (dir / "shot.png").string());
  ASSERT_EQ(screenshot.status, 0) << screenshot.output;
  EXPECT_NE(screenshot.output.find("libSDL2"), std::string::npos);
  EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 0u);
}

// A copy of the game in a folder of its own, with or without a module file beside it.
TEST(WindowModule, AGameWithoutAUsableModuleSaysSoAndStillPlaysHeadless) {
  struct Case {
    const char* name;
    const char* moduleText;  // written as the module file; none: no file
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "window module orbchain-window.so is missing"},
      {"not a library", "not a shared object\n", "cannot load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::filesystem::path game = dir / "orbchain";
    std::filesystem::copy_file(ORB_GAME_BINARY, game);
    if (c.moduleText) {
      std::ofstream(dir / "orbchain-window.so") << c.moduleText;
    }
    const std::string run =
        game.string() + CONTENT + " --data-dir " + dir.Path().string() + " --level 1 --frames 2";
    for (const std::string& flags : {std::string(" --size 540x960"),
                                     " --headless --screenshot " + (dir / "shot.png").string()}) {
      const Outcome outcome = RunShell(run + flags);
      EXPECT_EQ(outcome.status, 1) << outcome.output;
      EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));

    const Outcome played =
        RunShell(game.string() + CONTENT + " --headless --level 1 --autoplay --until-end --seed 3");
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("level 1: "), std::string::npos) << played.output;
  }
}

}  // namespace
