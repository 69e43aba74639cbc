#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chain/LevelLoader.h"
#include "chain/PathSetFile.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "support/PlayHarness.h"

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Waypoints, BentControlListGivesTheHandComputedSplinePoints) {
  // m = 3: c = [(-1,-1), (0,0), (1,1), (2,0), (3,-1)], n = 25, two sections.
  const std::vector<Vec3> w = Paths::BuildWaypoints({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_EQ(w.size(), 25u);
  // t = 1/25: section 0, u = 0.08; the first way point is not the first control point.
  ExpectNear(w[0], {0.08f, 0.085888f});
  // t = 13/25: section 1, u = 0.04.
  ExpectNear(w[12], {1.04f, 0.996864f});
  // t = 1 ends exactly on the last control point.
  ExpectNear(w.back(), {2, 0}, 0);
}

TEST(Waypoints, EvenCollinearControlPointsGiveEvenWaypoints) {
  const std::vector<Vec3> w = Paths::BuildWaypoints({{0, 0}, {1, 0}});
  ASSERT_EQ(w.size(), 20u);
  for (std::size_t i = 0; i < w.size(); ++i) {
    ExpectNear(w[i], {float(i + 1) / 20, 0});
  }
}

TEST(Waypoints, ClosedPathWrapsItsEndTangents) {
  // p0 = p3: c[0] becomes c[3] = (1,1) and c[5] becomes c[2] = (1,0).
  const std::vector<Vec3> closed = Paths::BuildWaypoints({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  ASSERT_EQ(closed.size(), 30u);
  // t = 1/30: section 0, u = 0.1, a = (1,1), b = (0,0), c = (1,0), d = (1,1).
  ExpectNear(closed[0], {0.0235f, -0.045f});
  ExpectNear(closed.back(), {0, 0}, 0);
  // An open path with the same start mirrors its first control point instead.
  const std::vector<Vec3> open = Paths::BuildWaypoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_GT(std::fabs(open[0].y - closed[0].y), 0.01f);
}

TEST(Waypoints, SingleControlPointIsTheWholePath) {
  const std::vector<Vec3> w = Paths::BuildWaypoints({{3, 4, 1}});
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0], (Vec3{3, 4, 1}));
}

class PathQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(play.LaunchAndSetUp("chain_manual_line.json")) << play.error;
    path = play.Path(0);
    // ChainLine: 41 even control points from x = -20 to 20, so way points lie 40/215 apart.
    ASSERT_EQ(path->waypoints().size(), 215u);
    gap = 40.0f / 215;
  }
  PlayHarness play;
  SphereController* path = nullptr;
  float gap = 0;
};

TEST_F(PathQuery, WalksBackAndForwardAlongTheSegments) {
  const std::vector<Vec3>& w = path->waypoints();
  const Vec3 marker = w[100] + Vec3{gap / 2, 0, 0};  // half way to way point 101
  int index = -1;
  const auto back = path->GetPosition(marker, 100, -1, 0.52f, index);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->x, marker.x - 0.52f, 1e-4);
  EXPECT_LE(w[index].x, back->x);
  EXPECT_GE(w[index + 1].x, back->x);

  const auto ahead = path->GetPosition(marker, 100, 1, 0.52f, index);
  ASSERT_TRUE(ahead);
  EXPECT_NEAR(ahead->x, marker.x + 0.52f, 1e-4);
  EXPECT_LE(w[index].x, ahead->x);
  EXPECT_GE(w[index + 1].x, ahead->x);
}

TEST_F(PathQuery, IsNoneWhenThePathEndsFirst) {
  const std::vector<Vec3>& w = path->waypoints();
  int index = 7;
  EXPECT_FALSE(path->GetPosition(w[1], 1, -1, 0.52f, index));
  EXPECT_FALSE(path->GetPosition(w[0], -1, -1, 0.1f, index));
  EXPECT_FALSE(path->GetPosition(w[213], 213, 1, 0.52f, index));
  EXPECT_EQ(index, 7);  // untouched when there is no point
}

TEST_F(PathQuery, DistancesBetweenBallsFollowThePath) {
  Sphere* head = play.PlaceChain(*path, 150, 3, 0);
  Sphere* middle = head->follower();
  Sphere* last = middle->follower();
  EXPECT_NEAR(Sphere::GetDistance(*middle, *head), 0.52f, 1e-4);
  EXPECT_NEAR(Sphere::GetDistance(*last, *head), 1.04f, 1e-4);
  // From a ball farther along, only its offset from its own way point counts.
  EXPECT_NEAR(Sphere::GetDistance(*head, *last), -head->DistanceToIndex(), 1e-6);
  EXPECT_NEAR(head->GetDistanceToEnd(), 40 - 151 * gap, 1e-3);
}

TEST(PathSetFile, BrokenFilesAreRefusedWithTheFieldNamed) {
  struct Case {
    std::string text;
    const char* message;
  };
  std::string manyPoints = "[0,0]";
  for (int i = 1; i <= 1000; ++i) {
    manyPoints += ",[" + std::to_string(i) + ",0]";
  }
  const Case cases[] = {
      {"{\"paths\": [", "not valid JSON"},
      {"[]", "field \"(top level)\": expected an object"},
      {"{}", "field \"paths\": missing"},
      {"{\"paths\": []}", "field \"paths\": expected a list of 1 or 2 paths"},
      {"{\"paths\": [{\"controlPoints\": [[0,0]]}]}",
       "field \"paths[0].controlPoints\": expected a list of at least 2 points"},
      {"{\"paths\": [{\"controlPoints\": [[0,0],[1,\"a\"]]}]}",
       "field \"paths[0].controlPoints[1]\": expected numbers"},
      {"{\"paths\": [{\"controlPoints\": [[0,0],[1,1]]}, {\"controlPoints\": [[0,0],[1,1]]},"
       " {\"controlPoints\": [[0,0],[1,1]]}]}",
       "expected a list of 1 or 2 paths"},
      // Beyond float's range, and far enough for distances between balls to overflow.
      {"{\"paths\": [{\"controlPoints\": [[0,0],[1e39,1]]}]}",
       "field \"paths[0].controlPoints[1]\": 1e+39 is too far away"},
      {"{\"paths\": [{\"controlPoints\": [[0,0],[1,-250000]]}]}",
       "field \"paths[0].controlPoints[1]\": -250000 is too far away"},
      {"{\"paths\": [{\"controlPoints\": [" + manyPoints + "]}]}",
       "field \"paths[0].controlPoints\": more than 1000 control points"},
  };
  for (const Case& c : cases) {
    const PathSetLoadResult result = ParsePathSet(c.text, "broken.json", "broken");
    EXPECT_FALSE(result.Ok()) << c.text;
    EXPECT_NE(result.error.find("broken.json: "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
  EXPECT_FALSE(LoadPathSetFile("/no/such/PathSet.json").Ok());
}

TEST(PathSetFile, ReadsPositionAndPaths) {
  const PathSetLoadResult result =
      ParsePathSet(R"({"position": [1, 2], "paths": [{"controlPoints": [[0, 0], [3, 4, 5]]}]})",
                   "inline", "Inline");
  ASSERT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.pathSet->name, "Inline");
  EXPECT_EQ(result.pathSet->position, (Vec3{1, 2, 0}));
  ASSERT_EQ(result.pathSet->paths.size(), 1u);
  EXPECT_EQ(result.pathSet->paths[0][1], (Vec3{3, 4, 5}));
}

// Every file of the shipped levels folder, in name order.
std::vector<std::string> ShippedLevelFiles() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ORB_CONTENT_DIR) / "levels")) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The level number of a file named as the game looks records up ("Level_12.json"); none for
// any other name.
std::optional<int> LevelNumberOf(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string prefix = "Level_", suffix = ".json";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.empty() || digits.front() == '0' ||
      !std::all_of(digits.begin(), digits.end(),
                   [](unsigned char c) { return std::isdigit(c) != 0; })) {
    return std::nullopt;
  }
  return std::stoi(digits);
}

// Levels unlock one after another, so the records must be numbered 1, 2, 3, ... with no gap,
// and nothing else may sit among them.
TEST(ContentLevels, NumberedFromOneWithoutGaps) {
  const std::vector<std::string> files = ShippedLevelFiles();
  ASSERT_FALSE(files.empty());
  std::vector<int> numbers;
  for (const std::string& file : files) {
    const std::optional<int> number = LevelNumberOf(file);
    ASSERT_TRUE(number) << file << " is not named Level_N.json";
    numbers.push_back(*number);
  }
  std::sort(numbers.begin(), numbers.end());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i], int(i) + 1);
  }
}

// The shipped levels: each record loads and its path set fits the portrait board as a real
// track should.
class ContentLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentLevel, FitsTheBoard) {
  const LevelLoadResult record = LoadLevelFile(GetParam());
  ASSERT_TRUE(record.Ok()) << record.error;
  const PathSetLoadResult set = LoadPathSetFile(std::filesystem::path(ORB_CONTENT_DIR) / "paths" /
                                                (record.attacks->paths + ".json"));
  ASSERT_TRUE(set.Ok()) << set.error;
  ASSERT_EQ(int(set.pathSet->paths.size()), record.attacks->numPaths);

  std::vector<std::vector<Vec3>> all;
  for (const auto& points : set.pathSet->paths) {
    all.push_back(Paths::BuildWaypoints(points));
  }
  for (std::size_t p = 0; p < all.size(); ++p) {
    const std::vector<Vec3>& w = all[p];
    std::vector<float> along{0};
    for (std::size_t i = 1; i < w.size(); ++i) {
      along.push_back(along.back() + Distance(w[i - 1], w[i]));
    }
    EXPECT_GE(along.back(), 45) << "path " << p;
    EXPECT_LE(along.back(), 90) << "path " << p;
    // The entry lies off the board or on its edge; once on the board the track stays in the
    // play area, away from the cannon, with the hole well inside.
    const Vec3& entry = w.front();
    EXPECT_TRUE(std::fabs(entry.x) >= 4.9f || std::fabs(entry.y) >= 8.4f) << "path " << p;
    bool onBoard = false;
    for (const Vec3& q : w) {
      const bool inPlay = std::fabs(q.x) <= 4.9f && q.y >= -8.0f && q.y <= 8.4f;
      EXPECT_TRUE(inPlay || !onBoard) << "path " << p << " leaves at " << q.x << ", " << q.y;
      onBoard = onBoard || inPlay;
      EXPECT_GE(Distance(q, {0, -6.5f}), 2.0f) << "path " << p;
    }
    EXPECT_LE(std::fabs(w.back().x), 4.0f);
    // Lanes of the same track stay apart, and so do the two tracks.
    for (std::size_t i = 0; i < w.size(); ++i) {
      for (std::size_t j = i + 1; j < w.size(); ++j) {
        if (along[j] - along[i] > 3) {
          ASSERT_GE(Distance(w[i], w[j]), 0.7f) << "path " << p << " at " << i << ", " << j;
        }
      }
      for (std::size_t other = p + 1; other < all.size(); ++other) {
        for (const Vec3& q : all[other]) {
          ASSERT_GE(Distance(w[i], q), 0.7f) << "paths " << p << " and " << other;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentLevel, ::testing::ValuesIn(ShippedLevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name) {
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

}  // namespace
