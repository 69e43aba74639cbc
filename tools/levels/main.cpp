// orbchain-levels: checks the level set and measures it with the built-in player.
//
//   orbchain-levels check [--content DIR]
//   orbchain-levels play  [--seeds N] [--jobs N] [--game PATH] [LEVEL...]
//   orbchain-levels curve [--seeds N] [--jobs N] [--game PATH] [--csv FILE] [--svg FILE]
//                         [LEVEL...]
//
// `play` runs the game headless once per level and seed, as many at a time as there are
// cores; each run is its own process, because the game keeps its services in class-wide
// state and a seed gives the same game every time.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chain/LevelLoader.h"
#include "scenes/LevelCheck.h"

// Turns a command line into one of three jobs and an exit status. For the two playing commands,
// PlayAll makes one Run per level and seed, PlayOnce fills it by starting a child process and
// parsing the line that child prints, and Summarise folds the runs into one LevelStats row per
// level. PrintTable, WriteCsv and WriteSvg all read that same table. Worker threads share just the
// list of runs and an atomic index into it. Exit status 2 means the job could not be done, 1 means
// the levels themselves fell short, 0 means neither.
extern char** environ;

namespace {

constexpr const char* USAGE =
    "usage: orbchain-levels check [--content DIR]\n"
    "       orbchain-levels play  [--seeds N] [--jobs N] [--game PATH] [LEVEL...]\n"
    "       orbchain-levels curve [--seeds N] [--jobs N] [--game PATH] [--csv FILE] [--svg FILE]"
    " [LEVEL...]\n";

struct Options {
  std::string command;
  // The content folder and the game come from macros set at build time, so the tool runs without
  // arguments from any directory. The two curve files are relative and land in the current
  // directory.
  std::filesystem::path content = ORB_CONTENT_DIR;
  std::filesystem::path game = ORB_GAME_BINARY;
  std::filesystem::path csv = "levels-curve.csv";
  std::filesystem::path svg = "levels-curve.svg";
  int seeds = 20;
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
  // worker, without which no run would be played.
  int jobs = std::max(1, int(std::thread::hardware_concurrency()));
  std::vector<int> levels;
};

// Accepts plain digits alone, so "-5", "+5" and "1e3" give nothing, as do "" and "0", while "007"
// gives 7.
std::optional<int> PositiveNumber(const std::string& text) {
  // Six digits at most keep the value at 999999 or below, which fits an int, so std::stoi below
  // cannot throw. The length test has to stay if the digit test changes.
  if (text.empty() || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(),
                   [](unsigned char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int value = std::stoi(text);
  return value > 0 ? std::optional(value) : std::nullopt;
}

// Reads the command line; a wrong one gets one line of explanation.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options options;
  if (argc < 2) {
    error = "a command is needed: check, play or curve";
    return std::nullopt;
  }
  options.command = argv[1];
  if (options.command != "check" && options.command != "play" && options.command != "curve") {
    error = "unknown command \"" + options.command + "\"";
    return std::nullopt;
  }
  // Both play and curve run games, so they share the seeds, jobs, game and level arguments; check
  // takes --content alone.
  const bool plays = options.command != "check";
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // Moves i onto the value it returns, so the loop's own ++i then steps past it. It must be
    // called once per option, and only where a following argument is known to exist.
    auto value = [&]() { return std::string(argv[++i]); };
    // Takes the text first so that a refused value can be quoted in the error. On failure it
    // leaves `into` untouched and the caller returns at once, keeping the message.
    auto number = [&](int& into) {
      const std::string text = value();
      const std::optional<int> parsed = PositiveNumber(text);
      if (!parsed) {
        error = arg + " needs a whole number above 0, not \"" + text + "\"";
        return false;
      }
      into = *parsed;
      return true;
    };
    // Stands before the chain of options because each of them calls value() without a bounds
    // check. It also catches an unknown option in last place, which is then reported as lacking a
    // value.
    if (arg.starts_with("--") && !hasValue) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (arg == "--content" && !plays) {
      options.content = value();
    } else if (arg == "--seeds" && plays) {
      if (!number(options.seeds)) {
        return std::nullopt;
      }
    } else if (arg == "--jobs" && plays) {
      if (!number(options.jobs)) {
        return std::nullopt;
      }
    } else if (arg == "--game" && plays) {
      options.game = value();
    } else if (arg == "--csv" && options.command == "curve") {
      options.csv = value();
    } else if (arg == "--svg" && options.command == "curve") {
      // An option that does not belong to the command fails its branch's condition and falls
      // through to the last one: "check --seeds 5" ends as an unknown argument.
      options.svg = value();
    } else if (const std::optional<int> level = PositiveNumber(arg); level && plays) {
      options.levels.push_back(*level);
    } else {
      error = "unknown argument \"" + arg + "\" for " + options.command;
      return std::nullopt;
    }
  }
  return options;
}

// ---- check ---------------------------------------------------------------------------------

int Check(const Options& options) {
  // The problems go to stdout and the count to stderr, so a redirected list holds nothing but
  // problems.
  const std::vector<std::string> problems = CheckContent(options.content);
  for (const std::string& problem : problems) {
    std::printf("%s\n", problem.c_str());
  }
  if (!problems.empty()) {
    std::fprintf(stderr, "orbchain-levels: %zu problem%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", options.content.c_str());
    return 1;
  }
  return 0;
}

// ---- play ----------------------------------------------------------------------------------

// One game played to its end by the built-in player.
struct Run {
  int level = 0;
  int seed = 0;
  bool ended = false;
  bool won = false;
  int stars = 0;
  int hole = 0;      // balls that reached the hole
  double time = 0;   // game seconds until the level was decided
  std::string note;  // why a run did not end: the game's last line
};

// Runs the game with `args` and returns its exit status and everything it printed.
std::pair<int, std::string> RunProcess(const std::vector<std::string>& args) {
  int pipeEnds[2];
  // Several workers spawn children at the same time. Without O_CLOEXEC a child of another thread
  // could inherit this pipe's write end and hold it open, and the read below would not see the end
  // of the output until that child had exited too.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return {-1, "cannot make a pipe"};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 do not carry the close-on-exec flag, so the child keeps them as its
  // stdout and stderr while the original ends close.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    // The pointers refer to the strings in `args`, which outlive the spawn. The cast is needed
    // because posix_spawn takes non-const char pointers; the list must end in a null pointer.
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write end before reading, or read would wait forever for an end
  // of file.
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  // Reads to the end before waitpid: a child that fills the pipe blocks until someone empties it,
  // so waiting first could hang both sides.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, std::size_t(got));
  }
  close(pipeEnds[0]);
  if (spawned != 0) {
    return {-1, "cannot start " + args[0]};
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1, the same value as a failed
  // start.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Searches the output line by line for the game's result. For "level 3: won score 900 stars 2 hole
// 4 shots 60 time 95.5s" all seven fields match, giving ended and won true, 2 stars, 4 balls and
// 95.5 seconds, with "won" as the note.
Run PlayOnce(const std::filesystem::path& game, int level, int seed) {
  Run run;
  run.level = level;
  run.seed = seed;
  const auto [status, output] =
      RunProcess({game.string(), "--headless", "--level", std::to_string(level), "--autoplay",
                  "--until-end", "--seed", std::to_string(seed)});
  // The built-in player's line: "level N: won score S stars K hole H shots M time T.Ts".
  std::size_t start = 0;
  std::string last;
  while (start < output.size()) {
    // A last line without a newline makes find return npos, which the min turns into the end of
    // the output; start then passes the size and the loop stops.
    const std::size_t end = std::min(output.find('\n', start), output.size());
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    if (line.empty()) {
      continue;
    }
    last = line;
    int number = 0, score = 0, shots = 0;
    char result[16] = {};
    // The width 15 leaves room for the terminating zero in `result`. Both must change together.
    if (std::sscanf(line.c_str(), "level %d: %15s score %d stars %d hole %d shots %d time %lfs",
                    &number, result, &score, &run.stars, &run.hole, &shots, &run.time) == 7) {
      // Any result word other than "unfinished" counts as decided, so a lost game has ended too.
      run.ended = std::string(result) != "unfinished";
      run.won = std::string(result) == "won";
      run.note = result;
      return run;
    }
  }
  // Reached when no line matched, for instance after a failed start. The last non-empty line
  // usually says more than the exit status, which serves when nothing was printed.
  run.note = last.empty() ? "exit status " + std::to_string(status) : last;
  return run;
}

// Lays out all runs first, level by level with seeds from 1, then lets the workers fill them in
// place. Three levels with 20 seeds give 60 entries, and the result keeps that order whichever
// game finishes first.
std::vector<Run> PlayAll(const Options& options, const std::vector<int>& levels) {
  std::vector<Run> runs;
  for (int level : levels) {
    for (int seed = 1; seed <= options.seeds; ++seed) {
      Run& run = runs.emplace_back();
      run.level = level;
      run.seed = seed;
    }
  }
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    // next++ hands each index to exactly one worker, so two threads do not write the same Run and
    // no lock is needed. This relies on `runs` keeping its size while they work, since growing it
    // would move the elements.
    for (std::size_t i; (i = next++) < runs.size();) {
      runs[i] = PlayOnce(options.game, runs[i].level, runs[i].seed);
    }
  };
  std::vector<std::thread> workers;
  // No more threads than runs are started. A worker plays one game at a time, so this number is
  // also the limit on game processes running at once.
  for (int j = 0; j < std::min<int>(options.jobs, int(runs.size())); ++j) {
    workers.emplace_back(work);
  }
  // All workers must be joined before `runs` is returned, because they hold references to it and
  // to `next`.
  for (std::thread& worker : workers) {
    worker.join();
  }
  return runs;
}

// What the seeds of one level came to.
struct LevelStats {
  int level = 0;
  int runs = 0;
  int wins = 0;
  double medianTime = 0;  // of every run, decided or not
  double fastest = 0;     // the quickest decided run; 0 when none was decided
  int closestCall = -1;   // most balls in the hole in a won game; −1 without a win
  double meanStars = 0;   // over the won games
  std::string notWon;     // "seed: result" of each run that was not won
};

// Takes a copy because it sorts. An odd count gives the middle value, {3, 1, 2} giving 2; an even
// one the mean of the middle two, {1, 2, 3, 10} giving 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The map orders the rows by level number, whatever order the command line used, and a level named
// twice gets one row counting both sets of runs. A row exists only if it has a run, so the win
// rates computed later do not divide by zero.
std::vector<LevelStats> Summarise(const std::vector<Run>& runs) {
  std::map<int, std::vector<const Run*>> byLevel;
  for (const Run& run : runs) {
    byLevel[run.level].push_back(&run);
  }
  std::vector<LevelStats> table;
  for (const auto& [level, played] : byLevel) {
    LevelStats stats;
    stats.level = level;
    stats.runs = int(played.size());
    std::vector<double> times;
    int stars = 0;
    for (const Run* run : played) {
      times.push_back(run->time);
      // A lost game counts here as well as a won one. Zero marks "none yet", so the first decided
      // run replaces it.
      if (run->ended && (stats.fastest == 0 || run->time < stats.fastest)) {
        stats.fastest = run->time;
      }
      if (run->won) {
        ++stats.wins;
        stars += run->stars;
        // Starts from -1, so a win with no ball in the hole gives 0 and stays distinct from a
        // level without a win.
        stats.closestCall = std::max(stats.closestCall, run->hole);
      } else {
        stats.notWon +=
            (stats.notWon.empty() ? "" : ", ") + std::to_string(run->seed) + ": " + run->note;
      }
    }
    stats.medianTime = Median(times);
    stats.meanStars = stats.wins ? double(stars) / stats.wins : 0;
    table.push_back(stats);
  }
  return table;
}

void PrintTable(const std::vector<LevelStats>& table) {
  std::printf("%-6s %-7s %-9s %-10s %-8s %-6s %s\n", "level", "wins", "median s", "fastest s",
              "closest", "stars", "not won (seed: result)");
  for (const LevelStats& s : table) {
    const std::string wins = std::to_string(s.wins) + "/" + std::to_string(s.runs);
    const std::string closest = s.closestCall < 0 ? "-" : std::to_string(s.closestCall);
    std::printf("%-6d %-7s %-9.1f %-10.1f %-8s %-6.1f %s\n", s.level, wins.c_str(), s.medianTime,
                s.fastest, closest.c_str(), s.meanStars, s.notWon.empty() ? "-" : s.notWon.c_str());
  }
}

// Every level of the set: Level_1, Level_2, … up to the first number without a record.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  for (int level = 1; std::filesystem::is_regular_file(LevelRecordPath(level)); ++level) {
    levels.push_back(level);
  }
  return levels;
}

// Plays, prints the table and returns the exit status: 1 when some level was never won.
int Play(const Options& options, std::vector<LevelStats>* kept = nullptr) {
  // Checked once up front; otherwise a missing game would show up as a failed start in every
  // single run.
  if (!std::filesystem::is_regular_file(options.game)) {
    std::fprintf(stderr, "orbchain-levels: no game at %s (build the orbchain target)\n",
                 options.game.c_str());
    return 2;
  }
  const std::vector<int> levels = options.levels.empty() ? ShippedLevels() : options.levels;
  if (levels.empty()) {
    std::fprintf(stderr, "orbchain-levels: no levels in %s\n", LevelsFolder().c_str());
    return 2;
  }
  const std::vector<LevelStats> table = Summarise(PlayAll(options, levels));
  PrintTable(table);
  int status = 0;
  for (const LevelStats& s : table) {
    if (s.wins == 0) {
      std::fprintf(stderr, "orbchain-levels: level %d was never won over %d seeds\n", s.level,
                   s.runs);
      status = 1;
    }
  }
  // Filled only after the early returns above, so an empty table tells Curve that nothing was
  // played.
  if (kept) {
    *kept = table;
  }
  return status;
}

// ---- curve ---------------------------------------------------------------------------------

bool WriteCsv(const std::filesystem::path& file, const std::vector<LevelStats>& table) {
  std::ofstream out(file);
  out << "level,runs,wins,win_rate,median_time_s,fastest_time_s,closest_call,mean_stars\n";
  for (const LevelStats& s : table) {
    char line[200];
    // A level without a win leaves its closest_call field empty rather than writing -1. With 15
    // wins in 20 runs the rate is written as 0.750.
    std::snprintf(line, sizeof line, "%d,%d,%d,%.3f,%.1f,%.1f,%s,%.2f\n", s.level, s.runs, s.wins,
                  double(s.wins) / s.runs, s.medianTime, s.fastest,
                  s.closestCall < 0 ? "" : std::to_string(s.closestCall).c_str(), s.meanStars);
    out << line;
  }
  // Flushing before the test brings out errors still hidden in the buffer. A file that could not
  // be opened also ends up here as false.
  return bool(out.flush());
}

// One chart of the picture: a value per level drawn as a line with dots.
struct Series {
  const char* title;
  const char* color;
  double top;  // the value at the chart's top edge
  // One entry per table row, in the same order; an empty one has no dot.
  std::vector<std::optional<double>> values;
};

bool WriteSvg(const std::filesystem::path& file, const std::vector<LevelStats>& table) {
  // Starting at 60 keeps the time chart at least a minute high, so its scale is never zero. The
  // top is rounded up to whole minutes: a longest median of 130 s gives 180.
  double longest = 60;
  for (const LevelStats& s : table) {
    longest = std::max(longest, s.medianTime);
  }
  Series rate{"win rate (%)", "#0072B2", 100, {}};
  Series time{"median time (s)", "#D55E00", std::ceil(longest / 60) * 60, {}};
  Series close{"closest call (balls in the hole in a won game)", "#009E73", 8, {}};
  for (const LevelStats& s : table) {
    rate.values.push_back(100.0 * s.wins / s.runs);
    time.values.push_back(s.medianTime);
    close.values.push_back(s.closestCall < 0 ? std::nullopt : std::optional(s.closestCall));
  }

  constexpr double LEFT = 60, WIDTH = 720, HEIGHT = 150, GAP = 50, TOP = 30;
  const std::size_t n = table.size();
  // Levels are spaced by their place in the table, not by their number. A single level sits at the
  // left edge, which also avoids dividing by n - 1 = 0.
  auto x = [&](std::size_t i) { return LEFT + (n > 1 ? WIDTH * double(i) / double(n - 1) : 0); };
  // Level numbers a label apart: every level while they fit, else every 2nd, 5th or 10th.
  constexpr double LABEL_ROOM = 26;
  const double spacing = n > 1 ? WIDTH / double(n - 1) : WIDTH;
  int every = 1;
  // Stops growing at the first step with enough room. With 60 levels the spacing is about 12.2:
  // one step is too tight, two give 24.4 and are still too tight, five give 61 and stay.
  for (const int step : {2, 5, 10}) {
    if (spacing * every < LABEL_ROOM) {
      every = step;
    }
  }
  std::ofstream out(file);
  char text[400];
  std::snprintf(text, sizeof text,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%%\" "
                "height=\"100%%\" fill=\"white\"/>\n",
                LEFT + WIDTH + 40, TOP + 3 * (HEIGHT + GAP));
  out << text;
  double y0 = TOP;
  for (const Series* series : {&rate, &time, &close}) {
    // SVG's y grows downwards, so 0 lies on the bottom edge and `top` on the upper one: a 50 % win
    // rate is drawn 75 below y0. Larger values are held at the top edge, as a closest call of 10
    // would be on a scale of 8.
    auto y = [&](double v) { return y0 + HEIGHT * (1 - std::min(v, series->top) / series->top); };
    std::snprintf(text, sizeof text,
                  "<text x=\"%.0f\" y=\"%.0f\" font-weight=\"bold\">%s</text>\n"
                  "<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" "
                  "stroke=\"#999\"/>\n"
                  "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">%.0f</text>\n"
                  "<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">0</text>\n",
                  LEFT, y0 - 8, series->title, LEFT, y0, WIDTH, HEIGHT, LEFT - 6, y0 + 4,
                  series->top, LEFT - 6, y0 + HEIGHT);
    out << text;
    if (series == &time) {
      // A faint line at every minute, so minutes can be read off at a glance.
      for (double minute = 60; minute < series->top; minute += 60) {
        std::snprintf(text, sizeof text,
                      "<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
                      "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#666\">%.0f</text>\n",
                      LEFT, LEFT + WIDTH, y(minute), y(minute), LEFT - 6, y(minute) + 4, minute);
        out << text;
      }
    }
    std::string line;
    for (std::size_t i = 0; i < n; ++i) {
      // The first level is labelled even when it is no multiple of the step, so the axis has a
      // starting number.
      if (i == 0 || table[i].level % every == 0) {
        std::snprintf(
            text, sizeof text,
            "<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\" fill=\"#666\">%d</text>\n", x(i),
            y0 + HEIGHT + 15, table[i].level);
        out << text;
      }
      // A missing value adds neither dot nor point, so the line runs straight from the level
      // before to the one after. The points are collected in `line` while the dots go out
      // directly, as the polyline needs them in one attribute.
      if (const std::optional<double> v = series->values[i]) {
        std::snprintf(text, sizeof text, "%.1f,%.1f ", x(i), y(*v));
        line += text;
        std::snprintf(text, sizeof text,
                      "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>\n", x(i), y(*v),
                      series->color);
        out << text;
      }
    }
    out << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << series->color << "\" points=\""
        << line << "\"/>\n";
    y0 += HEIGHT + GAP;
  }
  out << "</svg>\n";
  return bool(out.flush());
}

int Curve(const Options& options) {
  std::vector<LevelStats> table;
  const int status = Play(options, &table);
  // An empty table means Play gave up before playing and has printed why. A status of 1 still
  // comes with a table, so the files are written even when some level had no win.
  if (table.empty()) {
    return status;
  }
  for (const std::filesystem::path* file : {&options.csv, &options.svg}) {
    // Comparing addresses picks the writer, which works even if both options name the same path.
    const bool written = file == &options.csv ? WriteCsv(*file, table) : WriteSvg(*file, table);
    if (!written) {
      std::fprintf(stderr, "orbchain-levels: cannot write %s\n", file->c_str());
      return 2;
    }
  }
  std::printf("wrote %s and %s\n", options.csv.c_str(), options.svg.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Help that was asked for goes to stdout with status 0, while a wrong command line below gets
  // the same text on stderr with status 2.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(USAGE, stdout);
    return 0;
  }
  std::string error;
  const std::optional<Options> options = ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "orbchain-levels: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  if (options->command == "check") {
    return Check(*options);
  }
  return options->command == "play" ? Play(*options) : Curve(*options);
}
