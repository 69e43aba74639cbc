/*
 * Checks how a level record is read, from JSON text, from a file or by level number, and how the
 * short tokens that list a wave's balls are parsed. The loading calls hand back a LevelLoadResult
 * holding either a record or one error text, so the tests look at Ok() before they use either.
 * Larger inputs are fixtures in the test data folder, and small ones are written inline. Refused
 * fixtures go through a single parameterised test fed by a table of rows. The levels folder is
 * state shared by the whole process, so the test that changes it also puts it back.
 */
#include "chain/LevelLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/Const.h"
#include "engine/Log.h"
#include "support/LogCapture.h"

namespace {

const std::filesystem::path LEVELS = std::filesystem::path(ORB_TEST_DATA_DIR) / "levels";

// A record without waves or a boss is refused, so the input carries one empty wave. Everything
// else is left out, which makes each value below a default and not something that was read.
TEST(LevelRecord, AbsentFieldsKeepEveryDefault) {
  const LevelLoadResult result = ParseLevelRecord(R"({"attacks": [{}]})", "inline");
  // ASSERT ends the test on a failure, so the dereference on the next line is reached only when a
  // record was loaded.
  ASSERT_TRUE(result.Ok()) << result.error;
  const Attacks& a = *result.attacks;
  EXPECT_FLOAT_EQ(a.speed, 0.5f);
  EXPECT_EQ(a.numPaths, 1);
  EXPECT_EQ(a.maxSameBalls, 4);
  EXPECT_EQ(a.sameBallCoef, 200);
  EXPECT_EQ(a.itemConfig.maxItems, 5);
  EXPECT_FLOAT_EQ(a.itemConfig.randomCoef, 30);
  EXPECT_EQ(a.itemConfig.minExplodeBalls, 4);
  EXPECT_FLOAT_EQ(a.itemConfig.gapTime, 11);
  EXPECT_EQ(a.numberBoosterMax, 0);
  EXPECT_EQ(a.minBallBetween2Booster, 0);
  EXPECT_FLOAT_EQ(a.chanceSpawnBooster, 0.1f);
  EXPECT_EQ(a.numberChangeColorBallMax, 0);
  EXPECT_EQ(a.minBallBetween2ColorBall, 0);
  EXPECT_FLOAT_EQ(a.changeColorRate, 0);
  EXPECT_FLOAT_EQ(a.chanceSpawnChangeColorBall, 0.1f);
  ASSERT_EQ(a.attacks.size(), 1u);
  EXPECT_TRUE(a.attacks[0].listBalls.empty());
  EXPECT_EQ(a.attacks[0].ballTo, 0);
  EXPECT_EQ(a.shooterType, ShooterType::Rotate);
  // A placement knows whether it was given at all, so an absent one differs from one at the
  // origin. A plain point such as boss1_Position has no such state and simply starts at (0, 0, 0).
  EXPECT_FALSE(a.cannonPosition.IsSet());
  EXPECT_TRUE(a.quad.empty());
  EXPECT_TRUE(a.paths.empty());
  EXPECT_EQ(a.score, 2000);
  EXPECT_TRUE(a.newBoss.empty());
  EXPECT_EQ(a.health, 5);
  EXPECT_FLOAT_EQ(a.movingSpeed, 1);
  EXPECT_TRUE(a.worldMovingPoints.empty());
  EXPECT_FLOAT_EQ(a.movingIdle, 1);
  EXPECT_FLOAT_EQ(a.bulletSpeed, 2);
  EXPECT_FLOAT_EQ(a.fireDelay, 1);
  EXPECT_TRUE(a.SpawnOtherBoss.empty());
  EXPECT_TRUE(a.newBlockChar.empty());
  EXPECT_FALSE(a.blockCharCanShoot);
  EXPECT_EQ(a.blockCharBulletType, NEW_BULLET_TYPE::None);
  // The names with a leading underscore are fields of their own, beside movingSpeed, bulletSpeed
  // and fireDelay. The defaults are the same 1, 2 and 1, but a record can set either group without
  // the other.
  EXPECT_FLOAT_EQ(a._movingSpeed, 1);
  EXPECT_FLOAT_EQ(a._bulletSpeed, 2);
  EXPECT_FLOAT_EQ(a._fireDelay, 1);
  EXPECT_FALSE(a.boss1);
  EXPECT_EQ(a.boss1_Position, Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(a.boss1_FireInterval, 8);
  EXPECT_EQ(a.boss1_ballType, SphereType::Hidden);
  EXPECT_FALSE(a.PositionB.IsSet());
  EXPECT_FLOAT_EQ(a.boss1plus_FireSpeed, 4);
  EXPECT_FLOAT_EQ(a.boss1plus_FireInterval, 8);
  EXPECT_EQ(a.boss1plus_HeartStrength, 4);
  EXPECT_FLOAT_EQ(a.boss2_EffectTime, 5);
  // Ball types do not share one default: boss1_ballType starts as Hidden, this one as Sphere1.
  EXPECT_EQ(a.boss2_ballType, SphereType::Sphere1);
  EXPECT_FLOAT_EQ(a.boss3_Rotation, 0);
  EXPECT_FLOAT_EQ(a.boss3_FireInterval, 8);
  EXPECT_FLOAT_EQ(a.boss4_FireSpeed, 4);
  EXPECT_EQ(a.boss5_HeartStrength, 4);
  EXPECT_EQ(a.boss7_HeartStrength, 4);
  EXPECT_EQ(a.boss10_HeartStrength, 4);
  EXPECT_FALSE(a.boss10);
}

// Compares names, spelling, letter case and order at once, because two vectors are equal only
// element by element. Adding, renaming or moving a field in VisitFields therefore needs the same
// change in this list.
TEST(LevelRecord, FieldNamesAreTheRecordsOwn) {
  const std::vector<std::string_view> expected = {"speed",
                                                  "numPaths",
                                                  "maxSameBalls",
                                                  "sameBallCoef",
                                                  "itemConfig",
                                                  "numberBoosterMax",
                                                  "minBallBetween2Booster",
                                                  "chanceSpawnBooster",
                                                  "numberChangeColorBallMax",
                                                  "minBallBetween2ColorBall",
                                                  "changeColorRate",
                                                  "chanceSpawnChangeColorBall",
                                                  "attacks",
                                                  "shooterType",
                                                  "cannonPosition",
                                                  "quad",
                                                  "paths",
                                                  "score",
                                                  "newBoss",
                                                  "health",
                                                  "movingSpeed",
                                                  "worldMovingPoints",
                                                  "movingIdle",
                                                  "bulletSpeed",
                                                  "fireDelay",
                                                  "SpawnOtherBoss",
                                                  "newBlockChar",
                                                  "blockCharCanShoot",
                                                  "blockCharBulletType",
                                                  "_movingSpeed",
                                                  "_worldMovingPoints",
                                                  "_bulletSpeed",
                                                  "_fireDelay",
                                                  "boss1",
                                                  "boss1_Position",
                                                  "boss1_FireInterval",
                                                  "boss1_ballType",
                                                  "boss1plus",
                                                  "PositionA",
                                                  "PositionB",
                                                  "PositionC",
                                                  "boss1plus_FireSpeed",
                                                  "boss1plus_FireInterval",
                                                  "boss1plus_HeartStrength",
                                                  "boss2",
                                                  "boss2_Positions",
                                                  "boss2_FireSpeed",
                                                  "boss2_FireInterval",
                                                  "boss2_HeartStrength",
                                                  "boss2_EffectTime",
                                                  "boss2_ballType",
                                                  "boss3",
                                                  "boss3_Position",
                                                  "boss3_Rotation",
                                                  "boss3_FireSpeed",
                                                  "boss3_FireInterval",
                                                  "boss4",
                                                  "boss4_Positions",
                                                  "boss4_FireSpeed",
                                                  "boss4_FireInterval",
                                                  "boss4_HeartStrength",
                                                  "boss5",
                                                  "PositionA5",
                                                  "PositionB5",
                                                  "PositionC5",
                                                  "boss5_HeartStrength",
                                                  "boss6",
                                                  "boss6_Positions",
                                                  "boss6_FireSpeed",
                                                  "boss6_FireInterval",
                                                  "boss6_HeartStrength",
                                                  "boss7",
                                                  "boss7_Positions",
                                                  "boss7_FireSpeed",
                                                  "boss7_FireInterval",
                                                  "boss7_HeartStrength",
                                                  "boss8",
                                                  "PositionA8",
                                                  "PositionB8",
                                                  "PositionC8",
                                                  "boss8_HeartStrength",
                                                  "boss10",
                                                  "PositionA10",
                                                  "PositionB10",
                                                  "PositionC10",
                                                  "boss10_HeartStrength",
                                                  "scenery"};
  // Holds views and not copies, so the name text that VisitFields passes has to outlive the call.
  std::vector<std::string_view> names;
  const Attacks record;
  // The generic second parameter lets one lambda accept fields of different types. The value is
  // ignored, so a default-built record is enough.
  VisitFields(record, [&](std::string_view name, const auto&) { names.push_back(name); });
  EXPECT_EQ(names, expected);

  // The visitor only appends, so without clearing, the wave's names would follow those of the
  // whole record and the comparison would fail.
  names.clear();
  const Attack wave;
  VisitFields(wave, [&](std::string_view name, const auto&) { names.push_back(name); });
  EXPECT_EQ(names, (std::vector<std::string_view>{"listBalls", "ballFrom", "ballTo", "delay",
                                                  "numHidden", "numBlack", "Convat"}));
  names.clear();
  // These names appear in messages behind the outer field and a dot: gapTime is reported as
  // itemConfig.gapTime.
  const ItemConfig items;
  VisitFields(items, [&](std::string_view name, const auto&) { names.push_back(name); });
  EXPECT_EQ(names, (std::vector<std::string_view>{"maxItems", "randomCoef", "minExplodeBalls",
                                                  "gapTime"}));
}

// Covers one or more fields of each kind: numbers, texts, enums, points, lists and placements. The
// values differ from the defaults where a default is checked above, for example speed 0.75 against
// 0.5, so a field that was silently skipped shows up.
TEST(LevelRecord, EveryKindOfFieldLoads) {
  // Has to exist before the load, since it can only collect messages logged while it is in place.
  LogCapture capture;
  const LevelLoadResult result = LoadLevelFile(LEVELS / "full.json");
  ASSERT_TRUE(result.Ok()) << result.error;
  // An unknown key would log a warning, so an empty list shows that the loader knows each key in
  // the fixture. The streamed front() is evaluated only when the expectation fails, and then the
  // list has an element.
  EXPECT_TRUE(capture.messages.empty()) << capture.messages.front();
  const Attacks& a = *result.attacks;
  EXPECT_FLOAT_EQ(a.speed, 0.75f);
  EXPECT_EQ(a.numPaths, 2);
  EXPECT_FLOAT_EQ(a.itemConfig.randomCoef, 45.5f);
  EXPECT_EQ(a.itemConfig.minExplodeBalls, 5);
  ASSERT_EQ(a.attacks.size(), 1u);
  // The record keeps the wave's list as text. The loader checks the tokens, as the bad_token.json
  // row shows, but splitting them into balls is left to Const::SplitListBalls and
  // Const::ParseToken.
  EXPECT_EQ(a.attacks[0].listBalls, "1 2 b u");
  EXPECT_FLOAT_EQ(a.attacks[0].delay, 2.5f);
  EXPECT_EQ(a.attacks[0].Convat, 3);
  EXPECT_EQ(a.shooterType, ShooterType::Down);
  // A placement is given either by name or by point. Here the name is filled and the point is
  // empty; PositionB below is the reverse, with an empty name and a point.
  EXPECT_EQ(a.cannonPosition, (Placement{"CannonMarker", std::nullopt}));
  EXPECT_EQ(a.SpawnOtherBoss, "BossA1Second");
  EXPECT_EQ(a.worldMovingPoints, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 0}}));
  EXPECT_EQ(a.blockCharBulletType, NEW_BULLET_TYPE::IceCover);
  EXPECT_EQ(a._worldMovingPoints, std::vector<Vec3>{Vec3(-1, -2)});
  EXPECT_EQ(a.boss1_Position, Vec3(1, 2, -1));
  EXPECT_EQ(a.boss1_ballType, SphereType::Black);
  EXPECT_EQ(a.PositionB, (Placement{"", Vec3(0, 5, 0)}));
  EXPECT_TRUE(a.PositionC.IsSet());
  EXPECT_EQ(a.boss2_ballType, SphereType::Sphere3);
  EXPECT_EQ(a.boss2_Positions.size(), 2u);
  EXPECT_FLOAT_EQ(a.boss3_Rotation, 90);
  EXPECT_EQ(a.PositionC10.name, "C10");
  EXPECT_EQ(a.boss10_HeartStrength, 10);
  EXPECT_EQ(a.scenery, (std::vector<std::string>{"Eme_Bottom", "Gate_Left"}));
}

// Goes through the folder setting instead of a full path: the level number becomes a file name,
// which is looked up in the folder set last.
TEST(LevelRecord, FoundByLevelNumberInTheLevelsFolder) {
  SetLevelsFolder(LEVELS);
  // The number is written without padding, so 12 gives Level_12.json. Only the name is compared,
  // and nothing is loaded here.
  EXPECT_EQ(LevelRecordPath(12).filename(), "Level_12.json");
  const LevelLoadResult result = LoadLevelRecord(1);
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.attacks->attacks.size(), 2u);
  // Refers into result, so it is valid only as long as result is. This wave has no list and gives
  // a range of 10 to 14 balls instead, while the next one spells out its balls.
  const Attack& random = result.attacks->attacks[0];
  EXPECT_TRUE(random.listBalls.empty());
  EXPECT_EQ(random.ballFrom, 10);
  EXPECT_EQ(random.ballTo, 14);
  EXPECT_EQ(random.numHidden, 1);
  EXPECT_EQ(result.attacks->attacks[1].listBalls, "1 1 h 5 ni2 2p1");
  // The point is an optional compared with a plain value. An empty optional equals no value, so
  // this checks both that a point was given and that it is the right one.
  EXPECT_EQ(result.attacks->cannonPosition.point, Vec3(0, -6.5f, 0));

  // A missing level comes back as a failed result whose error names the file, so a caller can
  // report it without building the path again.
  const LevelLoadResult missing = LoadLevelRecord(99);
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.error.find("Level_99.json"), std::string::npos) << missing.error;

  // The setting would otherwise stay in force for later tests in the same process. An empty path
  // selects the default again, the levels folder inside the game's content.
  SetLevelsFolder({});
  EXPECT_EQ(LevelsFolder(), std::filesystem::path(ORB_CONTENT_DIR) / "levels");
}

// A misspelt key leaves its field at the default, so the warning is the only sign of it. The
// record still loads, with one warning per unknown key.
TEST(LevelRecord, UnknownKeysAreWarnedAboutNotRefused) {
  LogCapture capture;
  const LevelLoadResult result = LoadLevelFile(LEVELS / "unknown_key.json");
  ASSERT_TRUE(result.Ok()) << result.error;
  // Has to be an ASSERT, because the lines below index the first two messages.
  ASSERT_EQ(capture.messages.size(), 2u);
  EXPECT_NE(capture.messages[0].find("unknown_key.json"), std::string::npos);
  EXPECT_NE(capture.messages[0].find("\"sped\""), std::string::npos) << capture.messages[0];
  // A nested key is reported with its full dotted path. The closing quote is part of the search,
  // so a message about the valid name itemConfig.maxItems would not match.
  EXPECT_NE(capture.messages[1].find("\"itemConfig.maxItem\""), std::string::npos)
      << capture.messages[1];
}

// One row of the table below. A fixture in the broken folder is loaded only through its row, so a
// new file needs a new row.
struct Refusal {
  const char* file;     // under tests/data/levels/broken
  const char* field;    // the field the message must name; "" for whole-file problems
  const char* problem;  // a part of the message that says what is wrong
};

// Has no set-up of its own; it only carries the row, and gtest runs the test body once for each
// one.
class LevelRefusal : public testing::TestWithParam<Refusal> {};

// The message is checked in parts, not as a whole: a single line, the file's path at the start,
// the quoted field, then a piece of the explanation. Wording outside these parts can change
// without breaking a row.
TEST_P(LevelRefusal, GivesOneMessageNamingFileAndField) {
  const Refusal& refusal = GetParam();
  const std::filesystem::path file = LEVELS / "broken" / refusal.file;
  const LevelLoadResult result = LoadLevelFile(file);
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  // Searching backward from position 0 can match only at the very start, so a result of 0 means
  // that the error begins with the path. If it does not, the result is npos.
  EXPECT_EQ(result.error.rfind(file.string() + ": ", 0), 0u) << result.error;
  // An empty field marks a file that could not be read as JSON at all, so there is no field to
  // name. A file with valid JSON of the wrong shape does have one, written as (top level).
  if (*refusal.field != '\0') {
    // The quotes on both sides make the match exact: a row for worldMovingPoints[1] does not
    // accept a message about worldMovingPoints[1][0].
    EXPECT_NE(result.error.find("field \"" + std::string(refusal.field) + "\""), std::string::npos)
        << result.error;
  }
  EXPECT_NE(result.error.find(refusal.problem), std::string::npos) << result.error;
}

// Field paths count from 0, so attacks[1].listBalls is the list of the second wave and
// worldMovingPoints[1][0] is the first number of the second point. Some rules join two fields: the
// rows for changeColorRate look for the name of the other setting in the explanation.
INSTANTIATE_TEST_SUITE_P(
    Broken, LevelRefusal,
    testing::Values(
        Refusal{"no_such_file.json", "", "no such level record"},
        Refusal{"invalid_json.json", "", "not valid JSON"},
        Refusal{"empty.json", "", "not valid JSON"},
        Refusal{"not_object.json", "(top level)", "expected an object"},
        Refusal{"speed_text.json", "speed", "expected a number, got the text \"fast\""},
        Refusal{"num_paths_fraction.json", "numPaths", "expected a whole number"},
        Refusal{"score_out_of_range.json", "score", "out of range"},
        Refusal{"unknown_shooter.json", "shooterType", "unknown value \"Sideways\""},
        Refusal{"unknown_ball_type.json", "boss1_ballType", "unknown value \"hidden\""},
        Refusal{"short_point.json", "boss2_Positions[1]", "expected a point"},
        Refusal{"placement_number.json", "PositionB", "expected a name or a point"},
        Refusal{"item_gap_bool.json", "itemConfig.gapTime", "expected a number"},
        Refusal{"attacks_not_list.json", "attacks", "expected a list of waves"},
        Refusal{"bad_token.json", "attacks[1].listBalls", "token \"ix\""},
        Refusal{"too_much_ice.json", "attacks[0].listBalls", "token \"ni4\""},
        Refusal{"too_much_protect.json", "attacks[0].listBalls", "token \"p5\""},
        Refusal{"three_paths.json", "numPaths", "must be 1 or 2"},
        Refusal{"no_paths.json", "numPaths", "must be 1 or 2"},
        Refusal{"negative_ball_from.json", "attacks[1].ballFrom", "must not be negative"},
        Refusal{"negative_ball_to.json", "attacks[0].ballTo", "must not be negative"},
        Refusal{"zero_speed.json", "speed", "must be above 0"},
        Refusal{"negative_speed.json", "speed", "must be above 0"},
        Refusal{"change_color_rate.json", "changeColorRate", "numberChangeColorBallMax"},
        Refusal{"block_char_rate.json", "changeColorRate", "AutoChangeColor"},
        // Levels that could never end.
        Refusal{"no_waves.json", "attacks", "no waves and no boss"},
        Refusal{"blank_last_wave.json", "attacks[1].listBalls", "lists no balls"},
        // Fixed bosses without what they need to stand, fight and lose.
        Refusal{"boss2_no_positions.json", "boss2_Positions", "at least one teleport position"},
        Refusal{"boss6_no_heart_units.json", "boss6_HeartStrength", "must be 1 or more"},
        Refusal{"boss8_missing_stop.json", "PositionC8", "stop point"},
        Refusal{"boss4_zero_interval.json", "boss4_FireInterval", "every frame"},
        Refusal{"scenery_not_list.json", "scenery", "a list of template names"},
        // Points the chains and bosses could not compute with.
        Refusal{"point_beyond_float.json", "boss1_Position[0]", "out of range"},
        Refusal{"point_far_away.json", "worldMovingPoints[1][0]", "too far away"},
        // Bosses that could not be fought: no heart units, moving backward, waits that never
        // end, way points off the board, a second form of nothing.
        Refusal{"boss_no_health.json", "health", "must be from 1 to 1000"},
        Refusal{"boss_backward.json", "movingSpeed", "must be from 0 to 50"},
        Refusal{"boss_endless_wait.json", "fireDelay", "must be from 0 to 600 seconds"},
        Refusal{"boss_off_board.json", "worldMovingPoints[1]", "lies off the board"},
        Refusal{"block_char_backward.json", "_bulletSpeed", "must be from 0 to 50"},
        Refusal{"second_form_alone.json", "SpawnOtherBoss", "no newBoss"}),
    [](const testing::TestParamInfo<Refusal>& info) {
      // Test names may not contain a dot, so the extension has to go: speed_text.json becomes
      // speedtext. The names must also be unique, so two fixtures may not differ in their
      // underscores alone.
      std::string name = std::filesystem::path(info.param.file).stem().string();
      std::erase(name, '_');
      return name;
    });

// The path exists but is a folder, which gets a message of its own, different from the "no such
// level record" given for a path that is not there.
TEST(LevelRecord, FolderIsNotAFile) {
  const LevelLoadResult result = LoadLevelFile(LEVELS);
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("not a file"), std::string::npos) << result.error;
}

// A level may still rely on its boss to end it.
TEST(LevelRecord, BossLevelNeedsNoWaves) {
  // One teleport position is the least this boss accepts, and its other settings can stay at their
  // defaults. The point has just two numbers, which is a valid form.
  const LevelLoadResult result =
      ParseLevelRecord(R"({"boss2": true, "boss2_Positions": [[0, 5]]})", "inline");
  EXPECT_TRUE(result.Ok()) << result.error;
}

// Each input goes one past a limit of 1000. Unlike the table of refusals, this compares the whole
// error text, so a change of wording has to be made here too.
TEST(LevelRecord, CountsBeyondTheLimitsAreRefused) {
  // Joins copies with commas and puts none before the first, because JSON allows no stray comma:
  // "{}" three times gives {},{},{}.
  const auto repeated = [](const std::string& item, int times) {
    std::string list;
    for (int i = 0; i < times; ++i) {
      list += (i == 0 ? "" : ",") + item;
    }
    return list;
  };
  // Ends in a blank, which the splitting drops, so the text holds exactly 1001 balls and no empty
  // one.
  std::string tokens;
  for (int i = 0; i < 1001; ++i) {
    tokens += "1 ";
  }
  struct Case {
    std::string text, field, problem;
  };
  // The last case includes a wave so that the rule on levels without waves or a boss cannot be
  // what refuses it. It never sets boss2, so the limit on points holds even when that boss is not
  // switched on.
  const std::vector<Case> cases = {
      {R"({"attacks": [)" + repeated("{}", 1001) + "]}", "attacks", "more than 1000 waves"},
      {R"({"attacks": [{"listBalls": ")" + tokens + R"("}]})", "attacks[0].listBalls",
       "more than 1000 balls"},
      {R"({"attacks": [{}], "boss2_Positions": [)" + repeated("[0, 0]", 1001) + "]}",
       "boss2_Positions", "more than 1000 points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // No file is read here. The second argument is just the label that the error starts with.
    const LevelLoadResult result = ParseLevelRecord(c.text, "limits.json");
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.error, "limits.json: field \"" + c.field + "\": " + c.problem);
  }
}

// The table is written out again here, so changing a key or its type in Const fails until both
// agree. The size check comes first because the strings and the types are kept in two separate
// containers.
TEST(WaveTokens, TableMapsEveryKey) {
  ASSERT_EQ(Const::ballTypeStrings.size(), Const::ballTypes.size());
  const std::vector<std::pair<std::string_view, SphereType>> table = {
      {"1", SphereType::Sphere1}, {"2", SphereType::Sphere2}, {"3", SphereType::Sphere3},
      {"4", SphereType::Sphere4}, {"5", SphereType::Sphere5}, {"h", SphereType::Hidden},
      {"b", SphereType::Black},   {"u", SphereType::Convat}};
  for (const auto& [text, type] : table) {
    SCOPED_TRACE(text);
    // The error pointer may be null when the caller does not need the reason.
    const std::optional<WaveToken> token = Const::ParseToken(text, nullptr);
    ASSERT_TRUE(token.has_value());
    // After the type come the uniform colour flag, the ice layers and the protective layers. A
    // bare key sets none of them.
    EXPECT_EQ(*token, (WaveToken{type, false, 0, 0}));
  }
}

TEST(WaveTokens, ListedWaveReadsInOrder) {
  // The type in a token is itself optional, since a ball with a random colour has none, so the
  // expected list is made of optionals too.
  std::vector<std::optional<SphereType>> types;
  for (const std::string_view text : Const::SplitListBalls("1 1 h 5")) {
    types.push_back(Const::ParseToken(text, nullptr)->type);
  }
  EXPECT_EQ(types,
            (std::vector<std::optional<SphereType>>{SphereType::Sphere1, SphereType::Sphere1,
                                                    SphereType::Hidden, SphereType::Sphere5}));
}

// The parser judges form, not amounts: "i9" passes here with nine layers, while the loader refuses
// a record that uses "ni4" or "p5". An unknown text without a layer letter, such as "x", is no
// error either and yields a random colour.
TEST(WaveTokens, GrammarCases) {
  const std::vector<std::pair<std::string_view, WaveToken>> cases = {
      {"x", {std::nullopt, false, 0, 0}},     // not in the table: the path's random colour
      {"ni3p1", {std::nullopt, true, 3, 1}},  // uniform colour, three ice, one protective
      {"i2", {std::nullopt, false, 2, 0}},    // random colour with two ice layers
      {"ni2", {std::nullopt, true, 2, 0}},    // uniform colour with two ice layers
      {"n", {std::nullopt, true, 0, 0}},      //
      {"1i2", {std::nullopt, false, 2, 0}},   // a layer suffix never keeps a fixed colour
      {"p0", {std::nullopt, false, 0, 0}},    //
      {"i1i7", {std::nullopt, false, 1, 0}},  // only the first "i" counts
      {"i9", {std::nullopt, false, 9, 0}},    // the grammar allows any digit
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const std::optional<WaveToken> token = Const::ParseToken(text, nullptr);
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(*token, expected);
  }
}

// The first "i" and the first "p" each need a digit right after them. In "pp1" the first "p" is
// followed by another "p", so the later "p1" does not help, and in "i2p" the valid ice part does
// not make up for the bare "p".
TEST(WaveTokens, LayerLetterWithoutDigitIsRefused) {
  for (const std::string_view text : {"i", "ix", "3i", "ni", "p", "pp1", "i2p", "i2px"}) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(Const::ParseToken(text, &error).has_value());
    // The error quotes the token in full, not just the letter at fault, so it can be found in a
    // long list.
    EXPECT_NE(error.find("\"" + std::string(text) + "\""), std::string::npos) << error;
  }
  // A refusal with a null error pointer still returns an empty result; there is simply nowhere to
  // put the message.
  EXPECT_FALSE(Const::ParseToken("i", nullptr).has_value());
}

// Tabs and line breaks separate tokens just as blanks do. Empty or blank text gives an empty list,
// not a list with one empty token, which ParseToken would otherwise have to deal with.
TEST(WaveTokens, SplitTrimsAndSkipsRunsOfBlanks) {
  EXPECT_EQ(Const::SplitListBalls("  1\t2\n  h   ni2 "),
            (std::vector<std::string_view>{"1", "2", "h", "ni2"}));
  EXPECT_TRUE(Const::SplitListBalls("").empty());
  EXPECT_TRUE(Const::SplitListBalls(" \t ").empty());
}

// The numeric values are fixed as well as the names, so reordering the enumerators fails here.
TEST(LevelRecord, EnumNamesOfCannonAndProjectiles) {
  EXPECT_EQ(ParseShooterType("Up"), ShooterType::Up);
  EXPECT_EQ(ToString(ShooterType::Down), "Down");
  EXPECT_EQ(static_cast<int>(ShooterType::Down), 2);
  EXPECT_EQ(ParseBulletType("AutoChangeColor"), NEW_BULLET_TYPE::AutoChangeColor);
  EXPECT_EQ(static_cast<int>(NEW_BULLET_TYPE::IceCover), 3);
  // Letter case matters: "up" is not "Up" and gives an empty result instead of a fallback value.
  EXPECT_FALSE(ParseShooterType("up").has_value());
}

}  // namespace
