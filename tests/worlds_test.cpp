#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/LevelLoader.h"
#include "engine/World.h"
#include "scenes/BoardView.h"
#include "scenes/GameScenes.h"
#include "session/MainController.h"
#include "shell/LevelController.h"
#include "shell/Music.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

// ---- each world's board and music ----------------------------------------------------------

struct WorldCase {
  int level;
  int backdrop;  // index in BoardView::BackdropNames()
};

class WorldLooks : public testing::TestWithParam<WorldCase> {};

// The board a level shows takes its world's colours, and its music its world's tracks; levels
// past the last world keep the last world's.
TEST_P(WorldLooks, BoardAndMusicFollowTheLevelsWorld) {
  const WorldCase& c = GetParam();
  PlayHarness play;
  GameObject* services = play.world.CreateObject("Services");
  services->dontDestroyOnLoad = true;
  Music* music = services->AddComponent<Music>();
  TempDir dir;
  WriteText(dir / "quiet.json", R"({"quad": "Board1", "paths": "ChainShort", "score": 1000,
                                   "attacks": [{"listBalls": "1", "delay": 100000}]})");
  ASSERT_TRUE(LaunchPlayScene(play.world, {c.level, dir / "quiet.json"}, &play.error))
      << play.error;
  // The board is set up during a frame and drawn before its behaviours start: it is painted
  // in its world's colours from that first draw, not painted twice.
  const GameObject* board = nullptr;
  for (int frame = 0; frame < 10 && !board; ++frame) {
    play.Step(1);
    board = play.world.FindWithTag("Quad");
  }
  ASSERT_NE(board, nullptr);
  const BoardView* view = board->GetComponent<BoardView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Backdrop(), c.backdrop) << "the first frame";
  play.Step(2 * World::FRAMES_PER_SECOND);
  EXPECT_EQ(view->Backdrop(), c.backdrop);

  const MainController::WorldTracks& tracks = MainController::TracksOf(c.level);
  EXPECT_EQ(&tracks, &MainController::WORLD_TRACKS[std::size_t(c.backdrop)]);
  EXPECT_NE(std::find(tracks.begin(), tracks.end(), music->currentType), tracks.end())
      << int(music->currentType);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldLooks,
                         testing::Values(WorldCase{1, 0}, WorldCase{10, 0}, WorldCase{11, 1},
                                         WorldCase{20, 1}, WorldCase{21, 2}, WorldCase{35, 3},
                                         WorldCase{41, 4}, WorldCase{60, 5}, WorldCase{61, 6},
                                         WorldCase{73, 7}, WorldCase{90, 7}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// ---- the shipped campaign ------------------------------------------------------------------

std::vector<Attacks> ShippedLevels() {
  std::vector<Attacks> levels;
  for (int level = 1; std::filesystem::exists(LevelRecordPath(level)); ++level) {
    LevelLoadResult loaded = LoadLevelFile(LevelRecordPath(level));
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    if (loaded.Ok()) {
      levels.push_back(*loaded.attacks);
    }
  }
  return levels;
}

// How many wave tokens of the level satisfy `is`.
int CountTokens(const Attacks& level, const std::function<bool(const std::string&)>& is) {
  int count = 0;
  for (const Attack& wave : level.attacks) {
    std::size_t at = 0;
    const std::string& balls = wave.listBalls;
    while (at < balls.size()) {
      const std::size_t end = std::min(balls.find(' ', at), balls.size());
      if (end > at && is(balls.substr(at, end - at))) {
        ++count;
      }
      at = end + 1;
    }
  }
  return count;
}

// Whether any wave token of the level satisfies `is`.
bool AnyToken(const Attacks& level, const std::function<bool(const std::string&)>& is) {
  return CountTokens(level, is) > 0;
}

// A layer letter followed by a digit above 0.
bool HasLayers(const std::string& token, char letter) {
  const std::size_t at = token.find(letter);
  return at != std::string::npos && at + 1 < token.size() && token[at + 1] > '0' &&
         token[at + 1] <= '9';
}

struct Feature {
  const char* name;
  std::function<bool(const Attacks&)> uses;
};

// Every kind of ball and every kind of board the game has is played somewhere, and first
// comes on an ordinary level: the world-closing levels (10, 20, …) make way for boss levels,
// so a rename that swaps one away must not take a first meeting with it.
TEST(Campaign, EveryKindIsMetFirstOnAnOrdinaryLevel) {
  const std::vector<Attacks> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 60u);
  auto waves = [](const Attacks& level, auto field) {
    return std::any_of(level.attacks.begin(), level.attacks.end(),
                       [&](const Attack& wave) { return wave.*field > 0; });
  };
  auto token = [](const char* name) {
    return [name](const Attacks& level) {
      return AnyToken(level, [name](const std::string& t) { return t == name; });
    };
  };
  const Feature features[] = {
      {"hidden", [&](const Attacks& l) { return token("h")(l) || waves(l, &Attack::numHidden); }},
      {"black", [&](const Attacks& l) { return token("b")(l) || waves(l, &Attack::numBlack); }},
      {"stone", [&](const Attacks& l) { return token("u")(l) || waves(l, &Attack::Convat); }},
      {"iced",
       [](const Attacks& l) { return AnyToken(l, [](auto& t) { return HasLayers(t, 'i'); }); }},
      {"shielded",
       [](const Attacks& l) { return AnyToken(l, [](auto& t) { return HasLayers(t, 'p'); }); }},
      {"five colours", token("5")},
      {"changing colour",
       [](const Attacks& l) { return l.numberChangeColorBallMax > 0 && l.changeColorRate > 0; }},
      {"carried boosters", [](const Attacks& l) { return l.numberBoosterMax > 0; }},
      {"two paths", [](const Attacks& l) { return l.numPaths == 2; }},
      {"rail cannon", [](const Attacks& l) { return l.shooterType != ShooterType::Rotate; }},
  };
  for (const Feature& feature : features) {
    const auto first = std::find_if(levels.begin(), levels.end(), feature.uses);
    ASSERT_NE(first, levels.end()) << feature.name << " is never played";
    const int level = int(first - levels.begin()) + 1;
    EXPECT_NE(level % LevelController::LEVELS_PER_WORLD, 0)
        << feature.name << " first comes on level " << level << ", which closes its world";
  }
}

// A level with a boss that the player fights: a configurable boss or one of the fixed kinds.
bool HasBoss(const Attacks& level) {
  return !level.newBoss.empty() || level.boss1 || level.boss1plus || level.boss2 || level.boss3 ||
         level.boss4 || level.boss5 || level.boss6 || level.boss7 || level.boss8 || level.boss10;
}

// Every world, the short last one too, ends on a boss; and level 40, whose hint tells the
// player to hit the boss with shots, has a boss that shots strike (Boss2 is beaten by black
// explosions instead and brings its own hint).
TEST(Campaign, EveryWorldClosesWithABossAndLevel40CanBeHit) {
  const std::vector<Attacks> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 40u);
  for (std::size_t level = LevelController::LEVELS_PER_WORLD; level <= levels.size();
       level += LevelController::LEVELS_PER_WORLD) {
    EXPECT_TRUE(HasBoss(levels[level - 1])) << "level " << level << " closes its world";
  }
  EXPECT_TRUE(HasBoss(levels.back())) << "the last level closes the campaign";
  const Attacks& fortieth = levels[39];
  EXPECT_TRUE(HasBoss(fortieth) && !fortieth.boss2);
}

// Boss2's hint tells the player to explode black balls, whatever the level sets: so a Boss2
// level is struck by black explosions only, and its waves bring black balls enough for a
// heart's worth of groups of three.
TEST(Campaign, EveryBoss2LevelIsStruckByTheBlackBallsItsHintNames) {
  const std::vector<Attacks> levels = ShippedLevels();
  int boss2Levels = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Attacks& level = levels[i];
    if (!level.boss2) {
      continue;
    }
    ++boss2Levels;
    EXPECT_EQ(level.boss2_ballType, SphereType::Black) << "level " << i + 1;
    int blacks = CountTokens(level, [](const std::string& t) { return t == "b"; });
    for (const Attack& wave : level.attacks) {
      blacks += wave.numBlack;
    }
    EXPECT_GE(blacks, 3 * level.boss2_HeartStrength) << "level " << i + 1;
  }
  EXPECT_GT(boss2Levels, 0);
}

}  // namespace
