// orbchain-soak: the built-in player over every level and many seeds, in worker processes on
// all cores, checking while it plays the rules that must always hold. Each worker plays its
// share of the levels one after another in one process, one world per level, so memory that
// grows from level to level shows; run it from the sanitizer build to catch what they catch.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chain/GameState.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "observe/Invariants.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/RunState.h"
#include "scenes/SoundBank.h"
#include "session/MainController.h"
#include "shell/GameSettings.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = R"(usage: orbchain-soak [OPTIONS]

Plays levels with the built-in player over many seeds and checks after every frame, every few
frames or every level: each ball at a finite position and each chain ball at a finite,
non-negative speed; the color registry equal to the colors on the paths; the level decided
within the frame limit; the game-state stack back to one Normal once it has settled (the
chains of a lost level, frozen by the give-up, are first let go on as after a continue); the
heap of a worker no larger after a level than after its first one (within 1 MiB). A failure
prints the level, seed, frame and what differs, and the run goes on; the status is 1 at the end.

Options:
  --levels LIST      levels to play, e.g. 1-3 or 1,3 (default: every content/levels record)
  --seeds LIST       seeds to play each level with (default 1-20)
  --jobs N           worker processes (default: the number of cores)
  --frame-limit N    frames a level may take to be decided (default 36000, 10 minutes)
  --check-every N    frames between color-registry checks (default 10)
  --verbose          one line per level played
  --help             shows this text
)";

// Frames played on after a level is decided before the state stack must be back to Normal:
// the end dialog's entrance, and explosions and roll-backs under way at the end.
constexpr int SETTLE_FRAMES = 300;
// A lost level's give-up leaves the second chance's pause on the world, so the level-complete
// dialog stands over frozen chains and a roll-back under way keeps its entry on the stack. That
// locks nothing as long as the chains settle once they move again, as they do after a continue:
// the soak lets them go on for up to this long before it checks.
constexpr int PAUSED_SETTLE_FRAMES = 1200;
// Heap a worker may gain over the run without it counting as memory growth: caches that
// fill up over the first levels.
constexpr std::int64_t HEAP_SLACK = 1 << 20;

struct SoakOptions {
  std::vector<int> levels;
  std::vector<std::uint64_t> seeds;
  int jobs = 1;
  int frameLimit = 36000;
  int checkEvery = 10;
  bool verbose = false;
};

struct Task {
  int level = 0;
  std::uint64_t seed = 0;
};

// ---- the command line -----------------------------------------------------------------------

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// "1-3,7": ascending values without repeats; none when the list is malformed or too long.
template <class T>
std::optional<std::vector<T>> ParseList(std::string_view text) {
  constexpr std::size_t MAX_VALUES = 1'000'000;
  std::set<T> values;
  std::stringstream in{std::string(text)};
  for (std::string item; std::getline(in, item, ',');) {
    const std::size_t dash = item.find('-');
    const std::optional<T> first = ParseNumber<T>(item.substr(0, dash));
    const std::optional<T> last =
        dash == std::string::npos ? first : ParseNumber<T>(item.substr(dash + 1));
    if (!first || !last || *last < *first || std::uint64_t(*last - *first) >= MAX_VALUES) {
      return std::nullopt;
    }
    for (T v = *first; v <= *last && values.size() <= MAX_VALUES; ++v) {
      values.insert(v);
    }
  }
  if (values.empty() || values.size() > MAX_VALUES) {
    return std::nullopt;
  }
  return std::vector<T>(values.begin(), values.end());
}

// The levels with a record among the game's content.
std::vector<int> ContentLevels() {
  std::vector<int> levels;
  const std::regex name("Level_([0-9]+)\\.json");
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(ORB_CONTENT_DIR) / "levels", ec)) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    if (std::regex_match(file, match, name)) {
      if (const std::optional<int> level = ParseNumber<int>(match[1].str())) {
        levels.push_back(*level);
      }
    }
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

// False with the reason in `error` for a wrong flag or value.
bool ParseOptions(const std::vector<std::string>& args, SoakOptions& options, bool& help,
                  std::string& error) {
  options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  options.seeds = *ParseList<std::uint64_t>("1-20");
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help") {
      help = true;
      return true;
    }
    if (flag == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
      return false;
    }
    const std::string& value = args[++i];
    bool ok = true;
    if (flag == "--levels") {
      const auto levels = ParseList<int>(value);
      ok = levels && levels->front() >= 1;
      options.levels = ok ? *levels : std::vector<int>{};
    } else if (flag == "--seeds") {
      const auto seeds = ParseList<std::uint64_t>(value);
      ok = seeds.has_value();
      options.seeds = ok ? *seeds : std::vector<std::uint64_t>{};
    } else if (flag == "--jobs" || flag == "--frame-limit" || flag == "--check-every") {
      const std::optional<int> n = ParseNumber<int>(value);
      ok = n && *n >= 1;
      if (ok) {
        (flag == "--jobs"          ? options.jobs
         : flag == "--frame-limit" ? options.frameLimit
                                   : options.checkEvery) = *n;
      }
    } else {
      error = "unknown flag " + flag;
      return false;
    }
    if (!ok) {
      error = "bad value for " + flag + ": " + value;
      return false;
    }
  }
  if (options.levels.empty()) {
    options.levels = ContentLevels();
    if (options.levels.empty()) {
      error = "no level records in " + (fs::path(ORB_CONTENT_DIR) / "levels").string();
      return false;
    }
  }
  return true;
}

// ---- memory ---------------------------------------------------------------------------------

// Bytes the program holds on the heap now.
std::int64_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return std::int64_t(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return std::int64_t(info.uordblks + info.hblkhd);
#endif
}

// Peak resident memory of this process in KiB since the last ResetPeakMemory; none where the
// system does not tell.
std::optional<std::int64_t> PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      std::istringstream fields(line.substr(6));
      std::int64_t kib = 0;
      if (fields >> kib) {
        return kib;
      }
    }
  }
  return std::nullopt;
}

void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5\n";
}

// ---- one worker -----------------------------------------------------------------------------

// Lines a worker sends to the parent, one per write so they never interleave.
void Send(int fd, const std::string& line) {
  const std::string text = line + '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      return;
    }
    done += std::size_t(n);
  }
}

class LevelRun {
 public:
  LevelRun(const Task& task, const SoakOptions& options, int out)
      : task_(task), options_(options), out_(out) {}

  // Plays the level to its end; returns "won", "lost" or "undecided".
  std::string Play(const SoundBank& bank) {
    World world(task_.seed);
    world.screenWidth = 540;
    world.screenHeight = 960;
    RegisterGameTemplates(world.templates());
    RegisterScenes(world.scenes());
    GameObject* services = world.CreateObject("Services");
    services->dontDestroyOnLoad = true;
    bank.AddServicesTo(*services);

    PlayLaunch launch;
    launch.level = task_.level;
    std::string error;
    if (!LaunchPlayScene(world, launch, &error)) {
      Fail(0, "cannot start: " + error);
      return "undecided";
    }
    AutoPlayer player;
    std::optional<std::int64_t> decidedAt;
    float decidedTime = 0;
    while (true) {
      if (!decidedAt) {
        player.Act(world);
      }
      world.Step();
      const std::int64_t frame = world.FrameCount();
      Check(frame, CheckBalls(world), failedBalls_);
      if (frame % options_.checkEvery == 0) {
        Check(frame, CheckColorRegistry(), failedRegistry_);
      }
      if (!decidedAt && SessionEnded(world)) {
        decidedAt = frame;
        decidedTime = world.Time();
      }
      if (decidedAt && frame - *decidedAt >= SETTLE_FRAMES) {
        break;
      }
      if (!decidedAt && frame >= options_.frameLimit) {
        Fail(frame, "not decided within " + std::to_string(options_.frameLimit) + " frames");
        return "undecided";
      }
    }
    const MainController* session = MainController::instance.Get();
    const bool won = session && session->isWin;
    if (!won && GameState::pauseGame) {
      GameState::pauseGame = false;
      for (int i = 0; i < PAUSED_SETTLE_FRAMES && !GameState::IsNormal(); ++i) {
        world.Step();
        Check(world.FrameCount(), CheckBalls(world), failedBalls_);
      }
    }
    const std::int64_t frame = world.FrameCount();
    Check(frame, CheckColorRegistry(), failedRegistry_);
    Check(frame, CheckStateSettled(), failedSettled_);
    summary_ = player.Summary(world, decidedTime);
    return won ? "won" : "lost";
  }

  // The built-in player's line on the level, as `orbchain --autoplay` prints it.
  const std::string& Summary() const { return summary_; }

  void Fail(std::int64_t frame, const std::string& what) {
    ++failures_;
    Send(out_, "F " + std::to_string(task_.level) + ' ' + std::to_string(task_.seed) + ' ' +
                   std::to_string(frame) + ' ' + what);
  }
  int Failures() const { return failures_; }

 private:
  // Reports the first failure of each rule in a level; one fault tends to repeat every frame.
  void Check(std::int64_t frame, const std::string& problem, bool& failedBefore) {
    if (!problem.empty() && !failedBefore) {
      failedBefore = true;
      Fail(frame, problem);
    }
  }

  Task task_;
  const SoakOptions& options_;
  int out_;
  std::string summary_;
  int failures_ = 0;
  bool failedBalls_ = false, failedRegistry_ = false, failedSettled_ = false;
};

// Plays the tasks one after another and reports each on `out`: "R level seed result heap peak"
// per level, "F level seed frame what" per failure.
int RunWorker(const std::vector<Task>& tasks, const SoakOptions& options, int out) {
  std::string error;
  if (!GameSettings::LoadFrom(fs::path(ORB_CONTENT_DIR) / "settings.json", error)) {
    Send(out, "F 0 0 0 " + error);
    return 1;
  }
  const SoundBank bank = SoundBank::Synthesize();
  std::optional<std::int64_t> firstHeap;
  bool grew = false;
  for (const Task& task : tasks) {
    ResetPeakMemory();
    // Each level plays as the first of a run, whatever the worker played before it, so a
    // level's result does not depend on how the levels are shared among the workers.
    ResetRunState();
    LevelRun run(task, options, out);
    const std::string result = run.Play(bank);
    // Every level starts from a fresh save, as a new player's would.
    PrefStore::Instance().DeleteAll();
    const std::int64_t heap = HeapInUse();
    if (!firstHeap) {
      firstHeap = heap;
    } else if (!grew && heap > *firstHeap + HEAP_SLACK) {
      grew = true;
      run.Fail(0, "heap grew from " + std::to_string(*firstHeap) +
                      " bytes after the first level to " + std::to_string(heap));
    }
    Send(out, "R " + std::to_string(task.level) + ' ' + std::to_string(task.seed) + ' ' + result +
                  ' ' + std::to_string(heap) + ' ' + std::to_string(PeakMemoryKiB().value_or(-1)) +
                  ' ' + run.Summary());
  }
  return 0;
}

// ---- the parent -----------------------------------------------------------------------------

struct WorkerState {
  pid_t pid = 0;
  int fd = -1;
  std::string pending;  // text after the last complete line
  std::int64_t firstHeap = -1, lastHeap = -1, firstPeak = -1, lastPeak = -1;
};

struct Totals {
  int played = 0, won = 0, lost = 0, undecided = 0, failures = 0;
};

void Take(const std::string& line, WorkerState& worker, Totals& totals, bool verbose) {
  std::istringstream fields(line);
  std::string kind;
  int level = 0;
  std::uint64_t seed = 0;
  fields >> kind >> level >> seed;
  if (kind == "F") {
    std::int64_t frame = 0;
    fields >> frame;
    std::string what;
    std::getline(fields >> std::ws, what);
    ++totals.failures;
    std::printf("soak: level %d seed %llu frame %lld: %s\n", level,
                static_cast<unsigned long long>(seed), static_cast<long long>(frame), what.c_str());
  } else if (kind == "R") {
    std::string result;
    std::int64_t heap = 0, peak = 0;
    fields >> result >> heap >> peak;
    std::string summary;
    std::getline(fields >> std::ws, summary);
    ++totals.played;
    totals.won += result == "won";
    totals.lost += result == "lost";
    totals.undecided += result == "undecided";
    if (worker.firstHeap < 0) {
      worker.firstHeap = heap;
      worker.firstPeak = peak;
    }
    worker.lastHeap = heap;
    worker.lastPeak = peak;
    if (verbose) {
      // An undecided level has no player's line.
      if (summary.empty()) {
        summary = "level " + std::to_string(level) + ": " + result;
      }
      std::printf("seed %llu %s (heap %lld KiB, peak %lld KiB)\n",
                  static_cast<unsigned long long>(seed), summary.c_str(),
                  static_cast<long long>(heap / 1024), static_cast<long long>(peak));
    }
  }
  std::fflush(stdout);
}

// Reads every worker's lines as they come until all have closed their pipes.
void Collect(std::vector<WorkerState>& workers, Totals& totals, bool verbose) {
  std::size_t open = workers.size();
  while (open > 0) {
    std::vector<pollfd> fds;
    std::vector<WorkerState*> owners;
    for (WorkerState& w : workers) {
      if (w.fd >= 0) {
        fds.push_back({w.fd, POLLIN, 0});
        owners.push_back(&w);
      }
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      continue;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) {
        continue;
      }
      WorkerState& w = *owners[i];
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      w.pending.append(buffer, std::size_t(n));
      for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
        Take(w.pending.substr(0, end), w, totals, verbose);
        w.pending.erase(0, end + 1);
      }
    }
  }
}

std::string MiB(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", double(bytes) / (1 << 20));
  return text;
}

int Run(const SoakOptions& options) {
  std::vector<Task> tasks;
  for (std::uint64_t seed : options.seeds) {
    for (int level : options.levels) {
      tasks.push_back({level, seed});
    }
  }
  const int jobs = std::min<int>(options.jobs, int(tasks.size()));
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);

  std::vector<WorkerState> workers(jobs);
  for (int k = 0; k < jobs; ++k) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
      std::perror("orbchain-soak: pipe");
      return 1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("orbchain-soak: fork");
      return 1;
    }
    if (pid == 0) {
      close(pipeFds[0]);
      for (int j = 0; j < k; ++j) {
        close(workers[j].fd);
      }
      std::vector<Task> share;
      for (std::size_t i = std::size_t(k); i < tasks.size(); i += std::size_t(jobs)) {
        share.push_back(tasks[i]);
      }
      const int status = RunWorker(share, options, pipeFds[1]);
      close(pipeFds[1]);
      std::exit(status);
    }
    close(pipeFds[1]);
    workers[k].pid = pid;
    workers[k].fd = pipeFds[0];
  }

  Totals totals;
  Collect(workers, totals, options.verbose);
  for (std::size_t k = 0; k < workers.size(); ++k) {
    int status = 0;
    waitpid(workers[k].pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++totals.failures;
      std::printf("soak: worker %zu ended with %s %d (see its report above)\n", k,
                  WIFEXITED(status) ? "status" : "signal",
                  WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::int64_t worstGrowth = 0;
  for (const WorkerState& w : workers) {
    worstGrowth = std::max(worstGrowth, w.lastHeap - w.firstHeap);
  }
  const WorkerState& sample = workers.front();
  const int expected = int(tasks.size());
  std::printf("soak: %d of %d levels played (%zu levels x %zu seeds) by %d workers in %.1f s\n",
              totals.played, expected, options.levels.size(), options.seeds.size(), jobs, seconds);
  std::printf("soak: won %d, lost %d, undecided %d; invariant failures %d\n", totals.won,
              totals.lost, totals.undecided, totals.failures);
  std::printf("soak: heap after a level, worker 0: first %s, last %s; most any worker grew: %s\n",
              MiB(sample.firstHeap).c_str(), MiB(sample.lastHeap).c_str(),
              MiB(worstGrowth).c_str());
  std::printf("soak: peak memory of a level, worker 0: first %s, last %s\n",
              MiB(sample.firstPeak * 1024).c_str(), MiB(sample.lastPeak * 1024).c_str());
  return totals.failures == 0 && totals.undecided == 0 && totals.played == expected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  bool help = false;
  std::string error;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, help, error)) {
    std::fprintf(stderr, "orbchain-soak: %s\n", error.c_str());
    return EXIT_USAGE;
  }
  if (help) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  return Run(options);
}
