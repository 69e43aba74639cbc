/*
 * Launches shipped and test level records in a PlayHarness, steps the world frame by frame and
 * reads the outcome back as a JSON snapshot, a dumped file or a refusal message. Sixty frames make
 * one second, so the step counts are game time. A launch either sets up the play scene or leaves
 * its reason in the harness's error text with no active scene. The session and the cannon are
 * reached through static instances, so the tests read them after the launch that creates them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/LevelLoader.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/TemplateKinds.h"
#include "engine/Log.h"
#include "observe/Snapshot.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// The snapshots are taken at 50 and 60 seconds. They are separate JSON values, so the early one
// keeps its old pathIndex while the world moves on.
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
  // The expected speed is read from the level record, so retuning level one needs no change here.
  EXPECT_EQ(path["balls"][0]["speed"], LoadLevelRecord(1).attacks->speed);
  // The front ball rolled on along the path during those ten seconds.
  EXPECT_GT(path["balls"][0]["pathIndex"].get<int>(),
            early["paths"][0]["balls"][0]["pathIndex"].get<int>());

  // At under half a unit a second the first ball needs more than a minute to reach the hole.
  MainController& session = *MainController::instance;
  // The budget is another 3600 frames, so the hole must be reached before two minutes are up.
  // Stepping stops once the count leaves zero, which is why the snapshot below can expect exactly
  // 1.
  ASSERT_TRUE(play.StepUntil([&] { return session.numBallFallHoles > 0; }, 60 * 60));
  EXPECT_GT(play.world.FrameCount(), 3600);
  EXPECT_EQ(Snapshot(play.world)["session"]["numBallFallHoles"], 1);
}

TEST(PlaySession, EveryPathOfTheShippedLevelsFillsWithBalls) {
  // Level 8 is the first with two paths.
  for (const int level : {2, 8}) {
    PlayHarness play;
    ASSERT_TRUE(play.LaunchLevel(level)) << play.error;
    // Fifteen seconds leave room for a second path that starts late; the TwoPaths tests allow it a
    // lag of up to seven seconds.
    play.Step(60 * 15);
    const int paths = MainController::instance->numPaths;
    EXPECT_EQ(paths, level == 8 ? 2 : 1);
    for (int i = 0; i < paths; ++i) {
      EXPECT_GT(play.Path(i)->spheres.size(), 5u) << "level " << level << " path " << i;
    }
  }
}

TEST(PlaySession, SnapshotNamesEnumValuesAndListsBallsInPathOrder) {
  PlayHarness play;
  ASSERT_TRUE(play.Launch("chain_listed.json")) << play.error;
  // 480 frames at sixty a second give the exact 8.0 expected for the time below.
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
  // The path runs towards larger x and the list starts at the front ball, so x must fall strictly
  // from one entry to the next. Starting at 1 skips the header and gives each ball a neighbour to
  // compare with.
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
  // The first way point already lies one step past the first control point, so 215 points span 214
  // gaps of 40/215, about 39.814 instead of 40.
  EXPECT_NEAR(dump["paths"][0]["length"].get<double>(), 40 - 40.0 / 215, 1e-3);

  // The parent folders do not exist, so the write has to report failure through its result and the
  // error text.
  EXPECT_FALSE(WriteSnapshot(play.world, dir / "no" / "such" / "dir.json", &error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

TEST(PlaySession, LaunchRefusesRecordsItCannotPlay) {
  // One harness takes all three refusals in a row, so the last check also shows that none of them
  // left a scene active.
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

// Copying a template of another kind runs its behaviours (a path set takes over the scene's
// paths and the chains then read an empty way-point list), so the launch refuses it.
TEST(PlaySession, TemplateFieldsTakeOnlyTheirOwnKind) {
  struct Case {
    const char* fields;  // added to a record that plays otherwise
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"("cannonPosition": "ChainLine")",
       R"(field "cannonPosition": "ChainLine" is a one-path set, not a marker)"},
      {R"("PositionB10": "ChainTwoLines")",
       R"(field "PositionB10": "ChainTwoLines" is a two-path set, not a marker)"},
      {R"("newBoss": "ChainShort")",
       R"(field "newBoss": "ChainShort" is a one-path set, not a boss)"},
      {R"("newBlockChar": "Board1")",
       R"(field "newBlockChar": "Board1" is a board, not a block character)"},
      {R"("newBoss": "BossA1", "SpawnOtherBoss": "NoSuchForm")",
       R"(field "SpawnOtherBoss": no template named "NoSuchForm")"},
      {R"("newBlockChar": "BossA1")",
       R"(field "newBlockChar": "BossA1" is a boss, not a block character)"},
      {R"("quad": "ChainLine")", R"(field "quad": "ChainLine" is a one-path set, not a board)"},
      {R"("quad": "Pusher")",
       R"(field "quad": "Pusher" is a template no level may name, not a board)"},
      {R"("paths": "Board1")", R"(field "paths": "Board1" is a board, not a one-path set)"},
      {R"("numPaths": 2)", R"(field "numPaths": is 2 but the path set "ChainLine" has one path)"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::filesystem::path file = dir / "level.json";
    // The fields are spliced in after a valid path set and wave. The case that sets "paths" again
    // repeats a key, and its expected message relies on the later value winning.
    WriteText(file, std::string(R"({"paths": "ChainLine", "attacks": [{"listBalls": "1"}], )") +
                        c.fields + "}");
    PlayHarness play;
    EXPECT_FALSE(play.Launch(file));
    // Position 0 means the error starts with the file's path followed directly by the field
    // message; finding the text further in would not pass.
    EXPECT_EQ(play.error.find(file.string() + ": " + c.message), 0u) << play.error;
    EXPECT_EQ(play.world.ActiveScene(), -1);  // nothing was copied
  }
}

// A placement takes a marker template's position from the registry; nothing is copied.
TEST(PlaySession, MarkerTemplatePlacesTheCannonWithoutBeingCopied) {
  TempDir dir;
  const std::filesystem::path file = dir / "level.json";
  WriteText(file, R"({"paths": "ChainLine", "attacks": [{"listBalls": "1"}],
                      "cannonPosition": "CannonSpot"})");
  PlayHarness play;
  int copies = 0;
  // The template is registered before the launch, because a record naming an unknown template is
  // refused. Its position sits in the registration data, so it can be read without running the
  // factory, and the counter would reveal a run.
  play.world.templates().Register("CannonSpot",
                                  [&copies](World& w) {
                                    ++copies;
                                    return w.CreateObject("CannonSpot");
                                  },
                                  {TemplateKinds::MARKER, {1.5f, -7, 0}});
  ASSERT_TRUE(play.LaunchAndSetUp(file)) << play.error;
  ASSERT_TRUE(BallShooter::instance);
  EXPECT_EQ(BallShooter::instance->Root().Position(), Vec3(1.5f, -7, 0));
  EXPECT_EQ(copies, 0);
}

}  // namespace
