#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain/LevelLoader.h"
#include "chain/PathSetFile.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/TemplateKinds.h"
#include "scenes/GameTemplates.h"
#include "support/LogCapture.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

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

// The path sets of a folder are read as levels name them: a broken one says what is wrong
// with it (file and field) when a level names it, and is left out, while the others play.
TEST(PathSetFile, FolderSetsAreReadWhenALevelNamesThem) {
  TempDir dir;
  WriteText(dir / "Good.json", R"({"paths": [{"controlPoints": [[0, 0], [3, 4]]}]})");
  WriteText(dir / "Broken.json", R"({"paths": [{"controlPoints": [[0, 0], [1, "a"]]}]})");
  WriteText(dir / "notes.txt", "not a path set");
  World world;
  LogCapture log;
  EXPECT_EQ(RegisterPathSetFolder(world.templates(), dir.Path()), 2);
  EXPECT_TRUE(log.messages.empty());

  Attacks level;
  level.paths = "Good";
  EXPECT_EQ(CheckRecordTemplates(level, world.templates()), "");
  EXPECT_EQ(world.templates().Info("Good")->kind, TemplateKinds::ONE_PATH_SET);
  EXPECT_TRUE(log.messages.empty());
  level.paths = "Broken";
  EXPECT_EQ(CheckRecordTemplates(level, world.templates()),
            R"(field "paths": no template named "Broken")");
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find("Broken.json: field \"paths[0].controlPoints[1]\""),
            std::string::npos)
      << log.messages[0];
  EXPECT_FALSE(world.templates().Has("Broken"));
  EXPECT_EQ(log.messages.size(), 1u);  // said once
}

}  // namespace
