#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/PrefStore.h"
#include "support/SavedValues.h"
#include "support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using SavedValues::Form;

namespace {

// Keys orbchain-prefs sets, one of each form it accepts.
constexpr SavedValues::Key TOOL_KEYS[] = {
    {"tool_int", Form::Int},     {"tool_bool", Form::Bool},   {"tool_float", Form::Float},
    {"tool_text", Form::String}, {"tool_time", Form::Double}, {"tool_flag", Form::PlainInt},
};

// Key by key, the text of what the store holds (none: absent).
using Contents = std::map<std::string, std::optional<std::string>>;

// Opens the store as the game does at start-up and reads every key the test writes. A file the
// store set aside is reported and removed, so the next round checks afresh.
Contents OpenAndRead(const fs::path& file, bool& setAside) {
  EXPECT_TRUE(PrefStore::Instance().Open(file)) << "the store did not open";
  setAside = false;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      ADD_FAILURE() << "the store set aside " << entry.path();
      fs::remove(entry.path());
      setAside = true;
    }
  }
  Contents contents;
  for (const auto& key : SavedValues::ROUND_KEYS) {
    contents[key.name] = SavedValues::Read(key);
  }
  for (const auto& key : TOOL_KEYS) {
    contents[key.name] = SavedValues::Read(key);
  }
  return contents;
}

Contents WithRound(Contents contents, int round) {
  for (const auto& key : SavedValues::ROUND_KEYS) {
    contents[key.name] = SavedValues::Text(key.form, round);
  }
  return contents;
}

std::string Describe(const Contents& contents) {
  std::string text;
  for (const auto& [key, value] : contents) {
    text += "  " + key + " = " + (value ? value->substr(0, 24) : "(absent)") + "\n";
  }
  return text;
}

// The stretch of a child's life over which kill moments are spread, from its start.
struct Span {
  Clock::duration from;
  Clock::duration to;
};

// A child process; when `output` is set, its standard output comes through a pipe.
struct Child {
  pid_t pid = -1;
  int output = -1;
};

Child Spawn(const std::vector<std::string>& args, bool captureOutput) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (captureOutput) {
    EXPECT_EQ(::pipe(pipeEnds), 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  Child child;
  EXPECT_EQ(posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ), 0)
      << args[0];
  posix_spawn_file_actions_destroy(&actions);
  if (captureOutput) {
    ::close(pipeEnds[1]);
    child.output = pipeEnds[0];
  }
  return child;
}

// The next line the child wrote, or none at the end of its output.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1) {
    if (c == '\n') {
      return line;
    }
    line += c;
  }
  return std::nullopt;
}

struct Ending {
  bool killed = false;         // SIGKILL ended it; otherwise it exited first
  int exitStatus = -1;         // when it exited
  std::optional<int> lastAck;  // the last round the saver reported saved
};

// Ends the child with SIGKILL (nothing happens if it has exited already), or with `kill` false
// waits for it to exit, and collects what it said.
Ending Finish(const Child& child, bool kill) {
  if (kill) {
    ::kill(child.pid, SIGKILL);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  Ending ending;
  ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  ending.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (child.output >= 0) {
    while (const auto line = ReadLine(child.output)) {
      ending.lastAck = std::stoi(*line);
    }
    ::close(child.output);
  }
  return ending;
}

std::vector<std::string> ToolSet(const fs::path& dir, const SavedValues::Key& key, int n) {
  return {ORB_PREFS_TOOL_BINARY,
          "--data-dir",
          dir.string(),
          "set",
          key.name,
          SavedValues::TypeName(key.form),
          SavedValues::Text(key.form, n)};
}

std::vector<std::string> SaveLoop(const fs::path& dir, int firstRound) {
  return {ORB_SAVE_LOOP_BINARY, dir.string(), std::to_string(firstRound)};
}

}  // namespace

// Two writers die at random moments, a few hundred times: the game saving round after round,
// and orbchain-prefs setting one value. After every kill the store must open as it is (nothing
// set aside) and hold, for every key at once, either what it held before or what was being
// written.
TEST(SaveKill, EveryKeyHoldsItsOldOrNewValueAfterEachKill) {
  constexpr int KILLS = 300;
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  std::mt19937 random(18);

  // How long orbchain-prefs takes to start and to finish, and how soon the saver has saved its
  // first and its sixth round, on this machine: kills are spread from the second half of each
  // one's start-up to the end of its work, so most land while it opens or saves the store.
  auto started = Clock::now();
  ASSERT_EQ(Finish(Spawn(ToolSet(dir.Path(), TOOL_KEYS[0], 1), false), false).exitStatus, 0);
  const Span toolSpan{(Clock::now() - started) / 2, (Clock::now() - started) * 11 / 10};
  started = Clock::now();
  const Child firstSaver = Spawn(SaveLoop(dir.Path(), 1), true);
  Clock::duration firstSave{};
  for (int round = 1; round <= 6; ++round) {
    ASSERT_EQ(ReadLine(firstSaver.output), std::to_string(round));
    if (round == 1) {
      firstSave = Clock::now() - started;
    }
  }
  const Span saverSpan{firstSave / 2, Clock::now() - started};
  Finish(firstSaver, true);

  bool setAside = false;
  Contents current = OpenAndRead(file, setAside);
  ASSERT_TRUE(current["coins"]);
  int round = std::stoi(*current["coins"]);
  int toolValue = 1;
  int kills = 0;
  int interruptedSaves = 0;
  int losses = 0;
  for (int attempt = 0; kills < KILLS && attempt < 3 * KILLS; ++attempt) {
    // One run in three is orbchain-prefs.
    const bool tool = random() % 3 == 0;
    const SavedValues::Key& toolKey = TOOL_KEYS[random() % std::size(TOOL_KEYS)];
    const Span& span = tool ? toolSpan : saverSpan;
    const auto delay = span.from + std::chrono::duration_cast<Clock::duration>(
                                       (span.to - span.from) *
                                       std::uniform_real_distribution<double>(0, 1)(random));
    const Child child = tool ? Spawn(ToolSet(dir.Path(), toolKey, ++toolValue), false)
                             : Spawn(SaveLoop(dir.Path(), round + 1), true);
    std::this_thread::sleep_for(delay);
    const Ending ending = Finish(child, true);
    if (ending.killed) {
      ++kills;
    } else {
      ASSERT_TRUE(tool) << "the saver stopped by itself with status " << ending.exitStatus;
      ASSERT_EQ(ending.exitStatus, 0) << "orbchain-prefs set failed";
    }
    if (fs::exists(TempFileOf(file))) {
      ++interruptedSaves;
    }

    // Old or new, never a mix: the round the saver last reported or the one it was writing,
    // or the tool's key before or after.
    std::vector<std::pair<Contents, int>> allowed;
    if (tool) {
      allowed = {{current, round}};
      Contents changed = current;
      changed[toolKey.name] = SavedValues::Text(toolKey.form, toolValue);
      allowed.emplace_back(std::move(changed), round);
    } else {
      const int saved = ending.lastAck.value_or(round);
      allowed = {{WithRound(current, saved), saved}, {WithRound(current, saved + 1), saved + 1}};
    }
    const Contents found = OpenAndRead(file, setAside);
    const auto match = std::find_if(allowed.begin(), allowed.end(),
                                    [&](const auto& option) { return option.first == found; });
    if (setAside || match == allowed.end()) {
      ++losses;
      ADD_FAILURE() << "after kill " << kills << " of " << (tool ? "orbchain-prefs" : "the saver")
                    << " the store holds\n"
                    << Describe(found) << "but it held before\n"
                    << Describe(current);
    }
    if (match != allowed.end()) {
      round = match->second;
    }
    current = found;
  }
  std::cout << "kill test: " << kills << " kills, " << interruptedSaves
            << " left an interrupted save behind, " << losses << " losses\n";
  EXPECT_EQ(kills, KILLS);
  EXPECT_EQ(losses, 0);
}
