#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Log.h"
#include "inspect/Snapshot.h"
#include "session/MainController.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// Collects error messages while alive.
class ErrorCapture {
 public:
  ErrorCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view message) {
      if (level == Log::Level::Error) {
        errors.emplace_back(message);
      }
    });
  }
  ~ErrorCapture() { Log::SetSink(std::move(previous_)); }
  std::vector<std::string> errors;

 private:
  Log::Sink previous_;
};

TEST(PlaySession, LevelOneChainsEnterRollAndFallInTheHole) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  play.Step(3000);
  const Json early = Snapshot(play.world);
  play.Step(600);
  const Json minute = Snapshot(play.world);
  EXPECT_EQ(minute["frame"], 3600);
  EXPECT_EQ(minute["session"]["level"], 1);
  const Json& path = minute["paths"][0];
  EXPECT_GT(path["ballSpawned"].get<int>(), 20);
  ASSERT_FALSE(path["balls"].empty());
  EXPECT_EQ(path["balls"][0]["isHeader"], true);
  EXPECT_EQ(path["balls"][0]["status"], "Moving");
  EXPECT_EQ(path["balls"][0]["speed"], 0.5);
  // The front ball rolled on along the path during those ten seconds.
  EXPECT_GT(path["balls"][0]["pathIndex"].get<int>(),
            early["paths"][0]["balls"][0]["pathIndex"].get<int>());

  // At 0.5 units a second the first ball needs about a minute and a half to reach the hole.
  MainController& session = *MainController::instance;
  ASSERT_TRUE(play.StepUntil([&] { return session.numBallFallHoles > 0; }, 60 * 60));
  EXPECT_GT(play.world.FrameCount(), 3600);
  EXPECT_EQ(Snapshot(play.world)["session"]["numBallFallHoles"], 1);
}

TEST(PlaySession, EveryPathOfTheShippedLevelsFillsWithBalls) {
  for (const int level : {2, 3}) {
    PlayHarness play;
    ASSERT_TRUE(play.LaunchLevel(level)) << play.error;
    play.Step(60 * 15);
    const int paths = MainController::instance->numPaths;
    EXPECT_EQ(paths, level == 3 ? 2 : 1);
    for (int i = 0; i < paths; ++i) {
      EXPECT_GT(play.Path(i)->spheres.size(), 5u) << "level " << level << " path " << i;
    }
  }
}

TEST(PlaySession, SnapshotNamesEnumValuesAndListsBallsInPathOrder) {
  PlayHarness play;
  ASSERT_TRUE(play.Launch("chain_listed.json")) << play.error;
  play.Step(60 * 8);
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteSnapshot(play.world, dir / "state.json", &error)) << error;
  const Json state = Json::parse(ReadText(dir / "state.json"));
  EXPECT_EQ(state["gameState"]["states"], Json::array({"Normal"}));
  EXPECT_EQ(state["gameState"]["pauseGame"], false);
  EXPECT_DOUBLE_EQ(state["time"].get<double>(), 8.0);
  const Json& balls = state["paths"][0]["balls"];
  ASSERT_EQ(balls.size(), 7u);
  EXPECT_EQ(balls[2]["type"], "Hidden");
  EXPECT_EQ(balls[5]["protectLayer"], 1);
  EXPECT_EQ(balls[6]["type"], "Pusher");
  for (std::size_t i = 1; i < balls.size(); ++i) {
    EXPECT_LT(balls[i]["x"].get<float>(), balls[i - 1]["x"].get<float>());
    EXPECT_EQ(balls[i]["isHeader"], false);
  }
  EXPECT_FALSE(state["currentTypes"].empty());
  EXPECT_EQ(state["currentTypes"][0]["type"], "Sphere1");

  ASSERT_TRUE(WriteWaypointDump(play.world, dir / "waypoints.json", &error)) << error;
  const Json dump = Json::parse(ReadText(dir / "waypoints.json"));
  EXPECT_EQ(dump["pathSet"], "ChainLine");
  ASSERT_EQ(dump["paths"].size(), 1u);
  EXPECT_EQ(dump["paths"][0]["controlPoints"].size(), 41u);
  EXPECT_EQ(dump["paths"][0]["waypoints"].size(), 215u);
  EXPECT_NEAR(dump["paths"][0]["length"].get<double>(), 40 - 40.0 / 215, 1e-3);

  EXPECT_FALSE(WriteSnapshot(play.world, dir / "no" / "such" / "dir.json", &error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

TEST(PlaySession, LaunchRefusesRecordsItCannotPlay) {
  PlayHarness play;
  EXPECT_FALSE(play.Launch("no_such_level.json"));
  EXPECT_NE(play.error.find("no such level record"), std::string::npos) << play.error;
  EXPECT_FALSE(play.Launch("chain_missing_path_set.json"));
  EXPECT_NE(play.error.find("field \"paths\": no template named \"NoSuchPathSet\""),
            std::string::npos)
      << play.error;
  EXPECT_FALSE(play.Launch("broken/invalid_json.json"));
  EXPECT_EQ(play.world.ActiveScene(), -1);  // nothing was loaded
}

TEST(PlaySession, PathMissingFromThePathSetStaysEmptyWithAnError) {
  ErrorCapture capture;
  PlayHarness play;
  ASSERT_TRUE(play.Launch("chain_missing_second_path.json")) << play.error;
  play.Step(60 * 10);
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find("has no path 1"), std::string::npos) << capture.errors[0];
  EXPECT_FALSE(play.Path(0)->spheres.empty());
  EXPECT_TRUE(play.Path(1)->spheres.empty());
}

}  // namespace
