/*
 * Checks level records and the path sets they name, and returns the problems found as lines of
 * text; an empty list means nothing was found. CheckContent walks the folder and hands each
 * numbered level to CheckLevelFile, which loads the record and its path set and passes the tracks
 * with the level's cannon to CheckTracks. That builds the way points, runs CheckTrack on each
 * track alone and then compares the tracks in pairs. Problems are collected rather than ending the
 * run, except where a failed step leaves nothing for the next one to work on.
 */
#include "scenes/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>

#include "chain/LevelLoader.h"
#include "chain/Paths.h"
#include "scenes/CannonTemplates.h"
#include "scenes/GameTemplates.h"

namespace {

std::string Problem(const std::string& file, const std::string& field, const std::string& what) {
  return file + ": field \"" + field + "\": " + what;
}

// printf-style text for the numbers of a message.
template <class... Args>
std::string Text(const char* format, Args... args) {
  // snprintf cuts longer text to 199 characters plus the terminator. The arguments go through C
  // varargs, so strings must be passed as c_str(); a temporary such as At(p) lives until the call
  // has returned.
  char text[200];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string At(const Vec3& p) {
  return Text("(%.2f, %.2f)", double(p.x), double(p.y));
}

// The way points of each track in world space, as the play scene builds them.
std::vector<std::vector<Vec3>> BuildTracks(const PathSetRecord& pathSet) {
  // The set's position is added before the way points are built, so the result is in the same
  // space as the cannon and the limits of TrackRules.
  std::vector<std::vector<Vec3>> tracks;
  for (const std::vector<Vec3>& local : pathSet.paths) {
    std::vector<Vec3> points;
    for (const Vec3& p : local) {
      points.push_back(p + pathSet.position);
    }
    tracks.push_back(Paths::BuildWaypoints(points));
  }
  return tracks;
}

// The limits themselves count as in play: x 4.9 is inside, x 4.91 is not.
bool InPlay(const Vec3& p) {
  return std::fabs(p.x) <= TrackRules::HALF_WIDTH && p.y >= TrackRules::BOTTOM &&
         p.y <= TrackRules::TOP;
}

// Where a track that has come onto the board leaves the play area, or none.
std::optional<std::string> LeavesPlay(const Vec3& p) {
  // Expects a point that fails InPlay. Height is tested first, so a point past a corner is
  // reported by its y, and one that passes both height tests must be out at the side. Every branch
  // returns text, which lets CheckTrack dereference the result unchecked.
  if (p.y > TrackRules::TOP) {
    return Text("runs under the score bar at %s; it must stay below y %.1f", At(p).c_str(),
                double(TrackRules::TOP));
  }
  if (p.y < TrackRules::BOTTOM) {
    return Text("runs over the footer at %s; it must stay above y %.1f", At(p).c_str(),
                double(TrackRules::BOTTOM));
  }
  return Text("leaves the board's side at %s; it must stay within x ±%.1f", At(p).c_str(),
              double(TrackRules::HALF_WIDTH));
}

// Distance from the cannon: to its point, or to the rail it slides along.
float CannonDistance(const CannonPlace& cannon, const Vec3& p) {
  // A sliding cannon can stand at whatever x the ball has, so only the height difference counts:
  // with the rail at y -5, a ball at (4, -3) is 2 away.
  return cannon.onRail ? std::fabs(p.y - cannon.position.y) : Distance(p, cannon.position);
}

// Runs the rules in turn over the way points `w`, which must hold at least one point. Most rules
// report once per track, so one bad stretch does not flood the list with a line for each of its
// points.
std::vector<std::string> CheckTrack(const std::vector<Vec3>& w, const std::string& file,
                                    const std::string& field, const CannonPlace& cannon) {
  std::vector<std::string> problems;
  auto add = [&](const std::string& what) { problems.push_back(Problem(file, field, what)); };
  // along[i] is the track length from the entry to point i, starting with a single 0 for the entry
  // itself. Points at x 0, 3 and 4 on a straight line give 0, 3, 4. The last value is the whole
  // length, and the lane check below uses the differences.
  std::vector<float> along{0};
  for (std::size_t i = 1; i < w.size(); ++i) {
    along.push_back(along.back() + Distance(w[i - 1], w[i]));
  }
  // Both limits are allowed values: a track of exactly 45 or 90 units passes.
  if (along.back() < TrackRules::MIN_LENGTH || along.back() > TrackRules::MAX_LENGTH) {
    add(Text("the track is %.1f units long; it must be %.0f to %.0f", double(along.back()),
             double(TrackRules::MIN_LENGTH), double(TrackRules::MAX_LENGTH)));
  }
  // Balls enter from beyond the edge or from under the score bar or the footer.
  if (InPlay(w.front())) {
    add("the entry " + At(w.front()) + " lies on the board; balls must roll in from its edge");
  }
  if (std::fabs(w.back().x) > TrackRules::HOLE_HALF_WIDTH) {
    add(Text("the hole %s is too near the side; it must lie within x ±%.1f", At(w.back()).c_str(),
             double(TrackRules::HOLE_HALF_WIDTH)));
  }

  // Points before the first one in play are the way in and may lie outside. From then on a point
  // outside is a fault of the track, and `leaves` keeps it to the first such point.
  bool onBoard = false, leaves = false;
  std::optional<std::size_t> nearest;
  float reach = INFINITY;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const bool inPlay = InPlay(w[i]);
    if (onBoard && !inPlay && !leaves) {
      leaves = true;
      add(*LeavesPlay(w[i]));
    }
    onBoard = onBoard || inPlay;
    const float d = CannonDistance(cannon, w[i]);
    // Keeps the first point inside the clearance, which need not be the closest one; `reach` below
    // holds the smallest distance of the whole track. The test asks whether an index is stored, so
    // index 0 counts as found.
    if (d < TrackRules::CANNON_CLEARANCE && !nearest) {
      nearest = i;
    }
    reach = std::min(reach, d);
  }
  const std::string cannonName =
      Text("the cannon of %s %s", cannon.level.c_str(), At(cannon.position).c_str());
  if (nearest) {
    add(Text("comes within %.2f of %s at %s; it must keep %.1f away",
             double(CannonDistance(cannon, w[*nearest])), cannonName.c_str(),
             At(w[*nearest]).c_str(), double(TrackRules::CANNON_CLEARANCE)));
  }
  if (reach > TrackRules::CANNON_REACH) {
    add(Text("comes no nearer than %.2f to %s; one lane must lie within %.1f", double(reach),
             cannonName.c_str(), double(TrackRules::CANNON_REACH)));
  }

  // Compares each pair of points once. Neighbours are close by nature, so a pair counts only when
  // more than LANE_SPAN of track lies between: points at 10 and 12 along the track are skipped,
  // points at 10 and 14 that lie 0.5 apart are reported. The first such pair ends the check, which
  // is why this rule has to stay last.
  for (std::size_t i = 0; i < w.size(); ++i) {
    for (std::size_t j = i + 1; j < w.size(); ++j) {
      if (along[j] - along[i] > TrackRules::LANE_SPAN &&
          Distance(w[i], w[j]) < TrackRules::LANE_CLEARANCE) {
        add(Text("lanes at %s and %s are %.2f apart; lanes must keep %.1f apart", At(w[i]).c_str(),
                 At(w[j]).c_str(), double(Distance(w[i], w[j])),
                 double(TrackRules::LANE_CLEARANCE)));
        return problems;
      }
    }
  }
  return problems;
}

// The number of a file named as the game looks records up ("Level_12.json"); none for any
// other name.
std::optional<int> LevelNumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string prefix = "Level_", suffix = ".json";
  // The name must be longer than prefix and suffix together, so "Level_.json" is refused and
  // `digits` below holds at least one character for front() to read.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Six digits at most keep stoi within int. Refusing a leading zero rules out level 0 and also
  // "Level_01.json", so two different names cannot give the same number.
  const bool number = digits.size() <= 6 && digits.front() != '0' &&
                      std::all_of(digits.begin(), digits.end(),
                                  [](unsigned char c) { return c >= '0' && c <= '9'; });
  return number ? std::optional(std::stoi(digits)) : std::nullopt;
}

}  // namespace

std::vector<std::string> CheckTracks(const PathSetRecord& pathSet, const std::string& file,
                                     const CannonPlace& cannon) {
  std::vector<std::string> problems;
  const std::vector<std::vector<Vec3>> tracks = BuildTracks(pathSet);
  for (std::size_t p = 0; p < tracks.size(); ++p) {
    const std::string field = "paths[" + std::to_string(p) + "]";
    for (std::string& problem : CheckTrack(tracks[p], file, field, cannon)) {
      problems.push_back(std::move(problem));
    }
    // Compares with the earlier tracks only, so each pair is met once and reported under the later
    // path: three paths give 1-0, 2-0 and 2-1. The break below stops at the first close point,
    // which gives one line per pair.
    for (std::size_t other = 0; other < p; ++other) {
      for (const Vec3& q : tracks[p]) {
        const auto near = std::find_if(tracks[other].begin(), tracks[other].end(), [&](auto& o) {
          return Distance(o, q) < TrackRules::LANE_CLEARANCE;
        });
        if (near != tracks[other].end()) {
          problems.push_back(
              Problem(file, field,
                      Text("comes %.2f from paths[%zu] at %s; tracks must keep %.1f apart",
                           double(Distance(*near, q)), other, At(q).c_str(),
                           double(TrackRules::LANE_CLEARANCE))));
          break;
        }
      }
    }
  }
  return problems;
}

// An unreadable record, or a path set that is unnamed, absent or unloadable, ends the check,
// because the tracks cannot be examined without them. A wrong board or path count is noted and the
// check goes on.
std::vector<std::string> CheckLevelFile(const std::filesystem::path& file,
                                        const std::filesystem::path& pathSets) {
  const std::string name = file.string();
  const LevelLoadResult record = LoadLevelFile(file);
  if (!record.Ok()) {
    return {record.error};
  }
  const Attacks& level = *record.attacks;
  std::vector<std::string> problems;

  const std::vector<std::string> boards = BoardNames();
  if (level.quad.empty()) {
    problems.push_back(Problem(name, "quad", "the level names no board"));
  } else if (std::find(boards.begin(), boards.end(), level.quad) == boards.end()) {
    std::string known;
    for (const std::string& board : boards) {
      known += (known.empty() ? "" : ", ") + board;
    }
    problems.push_back(
        Problem(name, "quad", "no board named \"" + level.quad + "\" (boards: " + known + ")"));
  }

  if (level.paths.empty()) {
    problems.push_back(Problem(name, "paths", "the level names no path set"));
    return problems;
  }
  const std::filesystem::path setFile = pathSets / (level.paths + ".json");
  std::error_code status;
  // With the error code passed in, a file system failure counts as an absent file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(setFile, status)) {
    problems.push_back(Problem(
        name, "paths", "no path set named \"" + level.paths + "\" in " + pathSets.string()));
    return problems;
  }
  const PathSetLoadResult pathSet = LoadPathSetFile(setFile);
  if (!pathSet.Ok()) {
    problems.push_back(pathSet.error);
    return problems;
  }
  const int count = int(pathSet.pathSet->paths.size());
  if (count != level.numPaths) {
    problems.push_back(Problem(
        name, "numPaths",
        Text("is %d, but path set \"%s\" has %d", level.numPaths, level.paths.c_str(), count)));
  }

  // A boss roams its way points; off the play screen no shot reaches it.
  for (const auto& [field, points] : {std::pair{"worldMovingPoints", &level.worldMovingPoints},
                                      std::pair{"_worldMovingPoints", &level._worldMovingPoints}}) {
    // Each of the two lists reports its first stray point and then stops.
    for (std::size_t i = 0; i < points->size(); ++i) {
      if (!InPlay((*points)[i])) {
        problems.push_back(Problem(
            name, Text("%s[%zu]", field, i),
            Text("the way point %s lies off the play screen; a boss must stay within x ±%.1f "
                 "and y %.1f to %.1f",
                 At((*points)[i]).c_str(), double(TrackRules::HALF_WIDTH),
                 double(TrackRules::BOTTOM), double(TrackRules::TOP))));
        break;
      }
    }
  }
  CannonPlace cannon;
  cannon.position = level.cannonPosition.point.value_or(DEFAULT_CANNON_POSITION);
  // Every shooter type but Rotate is measured as a cannon on a rail.
  cannon.onRail = level.shooterType != ShooterType::Rotate;
  cannon.level = file.filename().string();
  // These problems name the path set file, while the cannon's text names the level. A set shared
  // by two levels is checked once for each, since their cannons may differ.
  for (std::string& problem : CheckTracks(*pathSet.pathSet, setFile.string(), cannon)) {
    problems.push_back(std::move(problem));
  }
  return problems;
}

std::vector<std::string> CheckContent(const std::filesystem::path& content) {
  std::vector<std::string> problems;
  const std::filesystem::path levels = content / "levels", pathSets = content / "paths";

  // Levels unlock one after another, so the records run 1, 2, 3, … with nothing among them.
  std::error_code status;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(levels, status)) {
    files.push_back(entry.path());
  }
  if (status) {
    problems.push_back(levels.string() + ": the levels cannot be listed: " + status.message());
    return problems;
  }
  // Path order puts Level_10 before Level_2; the map below restores number order for the gap
  // check. Sorting still matters for the misnamed files, whose messages would otherwise follow the
  // directory's unspecified order.
  std::sort(files.begin(), files.end());
  std::map<int, std::filesystem::path> numbered;
  for (const std::filesystem::path& file : files) {
    if (const std::optional<int> number = LevelNumberOf(file)) {
      numbered.emplace(*number, file);
    } else {
      problems.push_back(file.string() + ": not a level record name (Level_N.json)");
    }
  }
  if (numbered.empty()) {
    problems.push_back(levels.string() + ": holds no level records");
  }
  int expected = 1;
  for (const auto& [number, file] : numbered) {
    // A gap is reported once, by its first missing number: with levels 1, 2 and 5 the line names
    // Level_3, and the count resumes at 6.
    if (number != expected) {
      problems.push_back(
          levels.string() +
          Text(": Level_%d.json is missing; levels are numbered from 1 without a gap", expected));
    }
    expected = number + 1;
    for (std::string& problem : CheckLevelFile(file, pathSets)) {
      problems.push_back(std::move(problem));
    }
  }

  // The game registers every "*.json" of the folder, used or not.
  std::vector<std::filesystem::path> sets;
  for (const auto& entry : std::filesystem::directory_iterator(pathSets, status)) {
    if (entry.path().extension() == ".json") {
      sets.push_back(entry.path());
    }
  }
  // Unlike the levels above, a failed listing does not return here: the problems already found are
  // still handed back.
  if (status) {
    problems.push_back(pathSets.string() + ": the path sets cannot be listed: " + status.message());
  }
  std::sort(sets.begin(), sets.end());
  for (const std::filesystem::path& set : sets) {
    // A broken set that a level names is already reported.
    const PathSetLoadResult loaded = LoadPathSetFile(set);
    // CheckLevelFile adds the loader's error unchanged, so comparing the whole text finds a set
    // that has already been reported.
    if (!loaded.Ok() &&
        std::find(problems.begin(), problems.end(), loaded.error) == problems.end()) {
      problems.push_back(loaded.error);
    }
  }
  return problems;
}
