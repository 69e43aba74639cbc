#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "chain/TemplateKinds.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "scenes/GameScenes.h"
#include "scenes/InterfaceTemplates.h"
#include "session/BackgroundChanger.h"
#include "session/Boss2Link.h"
#include "session/CProgress.h"
#include "session/CompleteDialog.h"
#include "session/Compliment.h"
#include "session/MainController.h"
#include "session/PauseDialog.h"
#include "session/ScoreNumber.h"
#include "session/SpriteDisplay.h"
#include "session/VideoBack.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CorvaneUtils.h"
#include "shell/CurrencyController.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"
#include "shell/Guide.h"
#include "shell/GuideController.h"
#include "shell/LevelController.h"
#include "shell/Music.h"
#include "shell/PlainFlags.h"
#include "shell/UiText.h"
#include "support/CountingAds.h"
#include "support/PlayHarness.h"

namespace {

using Json = nlohmann::json;
using Status = MainController::Status;

struct FakeBoss2 : Behaviour, Boss2Link {
  void Awake() override { instance = this; }
  void OnHit() override { ++hits; }
  int hits = 0;
};

// A play scene started from a fixture record, with the play screen's interface (dialogs,
// score bar, compliment badge) built from its real templates.
class SessionPlay {
 public:
  // Loads the scene; the session starts on the next step. Set-up that the start step must see
  // goes between Load and Start.
  void Load(const std::string& record, std::optional<int> level = std::nullopt) {
    RegisterInterfaceTemplates(play.world.templates());
    ASSERT_TRUE(LaunchPlayScene(play.world, {level, FixtureLevel(record)}, &play.error))
        << play.error;
    session = MainController::instance.Get();
    ASSERT_NE(session, nullptr);
    if (!DialogController::instance) {
      const PlayInterface ui = BuildPlayInterface(play.world, *session->gameObject());
      session->progress.Reset(ui.progress);
      session->compliment.Reset(ui.compliment);
    }
  }
  void Start() { play.Step(); }
  void Launch(const std::string& record, std::optional<int> level = std::nullopt) {
    Load(record, level);
    Start();
  }

  void Steps(float seconds) { play.Step(int(seconds * World::FRAMES_PER_SECOND + 0.5f)); }

  void FallInHole(int balls) {
    for (int i = 0; i < balls; ++i) {
      session->IncreaseFallingHole();
    }
  }

  static Dialog* Current() {
    const DialogController* dialogs = DialogController::instance.Get();
    return dialogs ? dialogs->current.Get() : nullptr;
  }
  static std::optional<DialogType> CurrentType() {
    const Dialog* dialog = Current();
    return dialog ? std::optional(dialog->dialogType) : std::nullopt;
  }

  // A group of exploded balls of `type`, laid out from `from` with the given step.
  std::vector<Sphere*> Group(int n, SphereType type = SphereType::Sphere1, Vec3 from = {-1, 0, 0},
                             Vec3 step = {0.5f, 0.25f, 0}) {
    std::vector<Sphere*> balls;
    for (int i = 0; i < n; ++i) {
      GameObject* obj = play.world.CreateObject("GroupBall");
      obj->SetPosition(from + step * float(i));
      auto* ball = obj->AddComponent<Sphere>();
      ball->type = type;
      balls.push_back(ball);
    }
    return balls;
  }

  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> found;
    for (GameObject* obj : play.world.Objects()) {
      if (obj->name == name && !obj->IsDestroying()) {
        found.push_back(obj);
      }
    }
    return found;
  }

  PlayHarness play;
  MainController* session = nullptr;
  CountingAds& ads = CountingAds::AddTo(play.world);
};

class Session : public ::testing::Test, public SessionPlay {};

// ---- start -------------------------------------------------------------------------------

TEST_F(Session, StartSetsTheTargetCountsTheAttemptAndTheVisitAndPlaysMusicASecondLater) {
  GameObject* services = play.world.CreateObject("Services");
  services->dontDestroyOnLoad = true;
  Music* music = services->AddComponent<Music>();
  Launch("session_quiet.json", 12);

  EXPECT_EQ(session->level, 12);
  EXPECT_EQ(session->numPaths, 1);
  EXPECT_EQ(session->status, Status::Playing);
  EXPECT_TRUE(session->IsPlaying());
  EXPECT_FLOAT_EQ(session->progress->maxProgress, 1000);
  EXPECT_EQ(Corvane::Utils::GetNumAttempts(12), 1);
  EXPECT_EQ(session->numofEnterScene, 1);
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Play"), 1);
  EXPECT_EQ(GameState::states, std::vector{GameState::State::Normal});

  Steps(0.9f);
  EXPECT_EQ(music->currentType, Music::Type::None);
  Steps(1.0f);  // the fade of the silent channel is short
  // Level 12 draws from the second world's tracks.
  const MainController::WorldTracks& tracks = MainController::TracksOf(12);
  EXPECT_NE(std::find(tracks.begin(), tracks.end(), music->currentType), tracks.end())
      << int(music->currentType);
}

TEST(SessionMusic, MainOneComesTwiceAsOftenAsMainThree) {
  int main1 = 0, main3 = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    PlayHarness play(seed);
    GameObject* services = play.world.CreateObject("Services");
    services->dontDestroyOnLoad = true;
    Music* music = services->AddComponent<Music>();
    ASSERT_TRUE(play.Launch("session_quiet.json")) << play.error;
    play.Step(2 * World::FRAMES_PER_SECOND);
    main1 += music->currentType == Music::Type::Main1;
    main3 += music->currentType == Music::Type::Main3;
  }
  EXPECT_EQ(main1 + main3, 60);
  EXPECT_GT(main1, main3);
  EXPECT_GT(main3, 8);
}

struct HintCase {
  const char* record;
  int level;
  const char* message;  // none: no hint
};

void PrintTo(const HintCase& c, std::ostream* os) {
  *os << c.record << " as level " << c.level;
}

class BossHint : public Session, public ::testing::WithParamInterface<HintCase> {};

TEST_P(BossHint, ShowsTheBeatBossGuideOnlyWhereTheLevelAsks) {
  const HintCase& c = GetParam();
  Launch(c.record, c.level);
  ASSERT_NE(GuideController::instance, nullptr);
  const Guide* guide = GuideController::instance->GetGuide(Guide::Type::BeatBoss2);
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->IsContentActive(), c.message != nullptr);
  EXPECT_EQ(guide->messageText, c.message ? c.message : "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BossHint,
    ::testing::Values(
        HintCase{"session_boss2.json", 3, "Make the BLACK balls explode to kill the boss"},
        HintCase{"session_boss2.json", 40, "Make the BLACK balls explode to kill the boss"},
        HintCase{"session_quiet.json", 40, "Make the black HIT the Boss to kill the boss"},
        HintCase{"session_quiet.json", 39, nullptr}),
    [](const auto& info) {
      return std::string(info.param.record == std::string("session_boss2.json") ? "Boss2"
                                                                                : "NoBoss") +
             "Level" + std::to_string(info.param.level);
    });

TEST_F(Session, BossesComeAtOnceOrAfterTheIntroAndMissingTemplatesAreSkipped) {
  int made = 0;
  // A level may name only bosses the game has: the configurable boss's template is known
  // before the record is loaded.
  for (const char* name : {"TestBossA1", "TestBoss3", "TestIntro"}) {
    const std::string kind = name == std::string("TestBossA1") ? TemplateKinds::BOSS : "";
    play.world.templates().Register(name,
                                    [name, &made](World& w) {
                                      ++made;
                                      GameObject* obj = w.CreateObject(name);
                                      obj->SetPosition({0, 7, 0});
                                      return obj;
                                    },
                                    {kind, {}});
  }
  Load("session_bosses.json");
  MonoUtils& utils = *MonoUtils::instance;
  utils.boss3 = "TestBoss3";
  utils.levelboss = "TestIntro";
  utils.boss1 = "";            // the record asks for boss1 but the game has none
  utils.boss4 = "NoSuchBoss";  // nor this one
  std::vector<std::string> warnings;
  Log::Sink previous = Log::SetSink([&](Log::Level level, std::string_view message) {
    if (level != Log::Level::Info) {
      warnings.emplace_back(message);
    }
  });
  Start();

  // The tower boss at once, placed and turned by the record; the configurable boss follows
  // the intro 4.3 s later.
  ASSERT_EQ(Named("TestBoss3").size(), 1u);
  const GameObject* tower = Named("TestBoss3")[0];
  EXPECT_FLOAT_EQ(tower->Position().x, 1);
  EXPECT_FLOAT_EQ(tower->Position().y, 2);
  EXPECT_NEAR(tower->Rotation().Rotate({1, 0, 0}).y, 1, 1e-5);
  EXPECT_EQ(Named("TestIntro").size(), 1u);
  EXPECT_TRUE(Named("TestBossA1").empty());
  EXPECT_FALSE(session->bossTarget);

  Steps(4.2f);
  EXPECT_TRUE(Named("TestBossA1").empty());
  Steps(0.2f);
  ASSERT_EQ(Named("TestBossA1").size(), 1u);
  EXPECT_FLOAT_EQ(Named("TestBossA1")[0]->Position().y, 7);  // where its template puts it
  EXPECT_EQ(session->bossTarget.Get(), Named("TestBossA1")[0]);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(warnings, std::vector<std::string>{});
  Log::SetSink(std::move(previous));
}

// ---- balls in the hole -------------------------------------------------------------------

TEST_F(Session, FifthBallOffersASecondChanceAndTheEighthAfterTheGraceLosesTheLevel) {
  LevelController::SetUnlockLevel(4);
  Launch("session_quiet.json", 4);
  FallInHole(4);
  EXPECT_FALSE(Current());
  EXPECT_EQ(session->status, Status::Playing);

  FallInHole(1);
  EXPECT_EQ(CurrentType(), DialogType::PromoteQuit);
  EXPECT_NE(dynamic_cast<VideoBack*>(Current()), nullptr);
  Steps(2.0f);
  EXPECT_EQ(session->overnomore, 1);
  FallInHole(2);
  EXPECT_EQ(session->status, Status::Playing);
  EXPECT_FALSE(SessionEnded(play.world));

  FallInHole(1);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_TRUE(SessionEnded(play.world));
  EXPECT_FALSE(session->isWin);
  auto* complete = dynamic_cast<CompleteDialog*>(Current());
  ASSERT_NE(complete, nullptr);
  EXPECT_FALSE(complete->isWin);
  EXPECT_EQ(ads.interstitials, 1);
  // A lost level stores nothing.
  EXPECT_EQ(LevelController::GetUnlockLevel(), 4);
  EXPECT_EQ(LevelController::GetNumStar(4, -1), -1);
}

TEST_F(Session, BallsDuringTheGraceDoNotLoseTheLevelButTheNextOneAfterItDoes) {
  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  Launch("session_quiet.json");
  FallInHole(5);
  Steps(1.9f);
  FallInHole(3);  // the eighth, before 2 s have passed
  EXPECT_EQ(session->status, Status::Playing);
  EXPECT_EQ(session->overnomore, 0);
  Steps(0.2f);
  EXPECT_EQ(session->status, Status::Playing);
  FallInHole(1);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_FALSE(session->isWin);
  EXPECT_EQ(ads.interstitials, 0);  // advertising was bought off
}

TEST_F(Session, PendingWinIsNotUndoneByBallsInTheHoleAndABossWinComesOneAndAHalfSecondsLater) {
  Launch("session_quiet.json");
  session->OnWin();
  FallInHole(5);
  EXPECT_FALSE(Current());  // no second-chance offer
  Steps(1.4f);
  EXPECT_EQ(session->status, Status::Playing);
  Steps(0.2f);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_TRUE(session->isWin);
  EXPECT_TRUE(dynamic_cast<CompleteDialog*>(Current())->isWin);
  EXPECT_EQ(ads.interstitials, 0);

  // What rolls in after the end changes nothing.
  Steps(2.5f);
  FallInHole(3);
  EXPECT_TRUE(session->isWin);
}

// After the offer's grace period the eighth ball would lose the level, but not one whose win
// is pending while its bonus points are still on their way to the counter.
TEST_F(Session, EighthBallWhileAWinWaitsForItsBonusLeavesTheLevelWon) {
  Launch("session_quiet.json");
  FallInHole(5);
  dynamic_cast<VideoBack*>(Current())->OnCloseClick();
  Steps(MainController::GRACE_SECONDS + 0.1f);
  ASSERT_EQ(session->overnomore, 1);
  session->GiveCompliment(Vec3{4, -7, 0}, 1000);  // far from the counter: over a second away
  session->OnWin();
  Steps(MainController::BOSS_WIN_DELAY + 0.05f);
  ASSERT_EQ(session->status, Status::Playing) << "the bonus is still flying";
  FallInHole(3);
  EXPECT_FALSE(session->losing);
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 3));
  EXPECT_TRUE(session->isWin);
  EXPECT_TRUE(dynamic_cast<CompleteDialog*>(Current())->isWin);
  EXPECT_EQ(dynamic_cast<CompleteDialog*>(Current())->score, ScoreNumber::instance->Number());
}

TEST_F(Session, RealChainsFloodingTheHoleBringTheOfferAndGivingUpLosesTheLevel) {
  Launch("session_flood.json");
  ASSERT_TRUE(play.StepUntil([&] { return session->numBallFallHoles >= 5; }, 60 * 30));
  EXPECT_EQ(CurrentType(), DialogType::PromoteQuit);
  // The offer freezes the chains half a second after it opens.
  Steps(1);
  EXPECT_TRUE(GameState::pauseGame);
  const int fallen = session->numBallFallHoles;
  Steps(3);
  EXPECT_EQ(session->numBallFallHoles, fallen);
  EXPECT_EQ(session->status, Status::Playing);

  const auto counted = std::count_if(
      play.Path(0)->spheres.begin(), play.Path(0)->spheres.end(), [](const Sphere* ball) {
        return ball->type != SphereType::Pusher && ball->type != SphereType::Trace;
      });
  dynamic_cast<VideoBack*>(Current())->DongOver();
  EXPECT_TRUE(session->losing);
  EXPECT_FALSE(session->isWin);
  // The rest of the chain rushes into the hole, then the window shows.
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); },
                             int(MainController::RUSH_LIMIT * World::FRAMES_PER_SECOND)));
  EXPECT_FALSE(SphereController::AnyChainBall());
  EXPECT_EQ(session->numBallFallHoles, fallen + int(counted));
  EXPECT_EQ(CurrentType(), DialogType::Complete);
}

// How a lost level's end comes, and what rolls on the board at that moment.
enum class LossBy { GivingUp, DrainedPath };

struct RushCase {
  const char* name;
  const char* record;
  std::vector<int> chains;  // paths that get a chain of RUSH_BALLS far from their hole
  LossBy by;
};

void PrintTo(const RushCase& c, std::ostream* os) {
  *os << c.name;
}

class LossRush : public Session, public ::testing::WithParamInterface<RushCase> {
 protected:
  static constexpr int RUSH_BALLS = 20;
};

// The window of a lost level comes only once the balls left on the board have rushed into
// the hole, far sooner than they would have rolled there, and never later than the rush's
// limit; the balls of the rush bring no second-chance offer.
TEST_P(LossRush, ChainsRushIntoTheHoleBeforeTheWindowShows) {
  const RushCase& c = GetParam();
  Launch(c.record);
  ASSERT_TRUE(
      play.StepUntil([&] { return play.Path(0) && !play.Path(0)->waypoints().empty(); }, 60));
  float slowest = 0;  // seconds the farthest ball would take to reach its hole unhurried
  for (const int index : c.chains) {
    SphereController& path = *play.Path(index);
    play.PlaceChain(path, int(path.waypoints().size()) / 2, RUSH_BALLS, path.defaultSpeed);
    slowest = std::max(slowest, path.spheres.back()->GetDistanceToEnd() / path.defaultSpeed);
  }
  const int placed = RUSH_BALLS * int(c.chains.size());
  if (c.by == LossBy::GivingUp) {
    FallInHole(MainController::OFFER_FALLEN_BALLS);
    auto* offer = dynamic_cast<VideoBack*>(Current());
    ASSERT_NE(offer, nullptr);
    offer->DongOver();
  } else {
    session->OnDrainedPath(0);
  }
  const int before = session->numBallFallHoles;
  EXPECT_TRUE(session->losing);
  EXPECT_FALSE(session->IsPlaying());

  const float start = play.world.Time();
  const int limit = int((MainController::RUSH_LIMIT + 0.5f) * World::FRAMES_PER_SECOND);
  for (int frame = 0; frame < limit && !SessionEnded(play.world); ++frame) {
    EXPECT_NE(CurrentType(), DialogType::Complete) << "the window came before the rush ended";
    if (c.by == LossBy::DrainedPath) {
      EXPECT_NE(CurrentType(), DialogType::PromoteQuit) << "a second chance during the rush";
    }
    if (::testing::Test::HasFailure()) {
      return;
    }
    play.Step();
  }
  ASSERT_TRUE(SessionEnded(play.world));
  const float took = play.world.Time() - start;
  EXPECT_EQ(CurrentType(), DialogType::Complete);
  EXPECT_FALSE(SphereController::AnyChainBall());
  EXPECT_EQ(session->numBallFallHoles, before + placed);
  EXPECT_FALSE(session->isWin);
  EXPECT_LE(took, MainController::RUSH_LIMIT);
  if (placed > 0) {
    EXPECT_LT(took, slowest / 4);
  } else {
    EXPECT_EQ(took, 0);  // nothing to wait for
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LossRush,
    ::testing::Values(
        RushCase{"GivingUpOnOnePath", "session_rush.json", {0}, LossBy::GivingUp},
        RushCase{"GivingUpOnTwoPaths", "session_two_paths.json", {0, 1}, LossBy::GivingUp},
        // Its rush takes more balls into the hole than the offer waits for.
        RushCase{"OneOfTwoPathsDrained", "session_two_paths.json", {1}, LossBy::DrainedPath},
        RushCase{"NothingOnTheBoard", "session_quiet.json", {}, LossBy::GivingUp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, PayingSixRubiesRollsTheChainsBackForThreeSecondsAndPlayGoesOn) {
  CurrencyController::SetBalance(6);
  Launch("session_quiet.json");
  // Ten balls at the path's own speed, the first close to the hole, placed before the level's
  // one wave may start, so the wave waits out its long delay behind them.
  ASSERT_TRUE(
      play.StepUntil([&] { return play.Path(0) && !play.Path(0)->waypoints().empty(); }, 60));
  SphereController& path = *play.Path(0);
  play.PlaceChain(path, int(path.waypoints().size()) - 3, 10, path.defaultSpeed);
  ASSERT_TRUE(play.StepUntil([&] { return session->numBallFallHoles == 5; }, 60 * 10));
  auto* offer = dynamic_cast<VideoBack*>(Current());
  ASSERT_NE(offer, nullptr);
  Steps(1);
  ASSERT_TRUE(GameState::pauseGame);
  const Ref<Sphere> front(path.spheres.front());
  const float before = front->GetDistanceToEnd();

  offer->RubiesClick();
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_TRUE(GameState::IsBackwarding());
  Steps(1);
  ASSERT_TRUE(front);
  EXPECT_TRUE(front->isBackwarding);
  EXPECT_GT(front->GetDistanceToEnd(), before + 1);  // rolling away from the hole
  Steps(1.9f);
  EXPECT_TRUE(GameState::IsBackwarding());
  Steps(0.2f);
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_FALSE(front->isBackwarding);
  EXPECT_EQ(front->direction(), 1);

  // The level is not lost a second later: the chain is far enough from the hole, rolling at
  // its own speed, and the cannon may fire.
  Steps(1);
  EXPECT_EQ(session->numBallFallHoles, 5);
  EXPECT_EQ(session->status, Status::Playing);
  EXPECT_TRUE(session->IsPlaying());
  EXPECT_FALSE(SphereController::isRushing);
  EXPECT_FLOAT_EQ(front->RollSpeed(), path.defaultSpeed);
  EXPECT_FALSE(Current());

  // The eighth ball still ends the level, after its rush.
  FallInHole(3);
  EXPECT_TRUE(session->losing);
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); },
                             int(MainController::RUSH_LIMIT * World::FRAMES_PER_SECOND) + 1));
  EXPECT_FALSE(SphereController::AnyChainBall());
}

// ---- winning -----------------------------------------------------------------------------

TEST_F(Session, TwoPathLevelWinsOnlyAfterTheSecondPathAndTheLaterCelebration) {
  Launch("session_two_paths.json");
  const float now = play.world.Time();
  session->SetCompleteTime(now + 3);
  session->OnCompletePath(0);
  Steps(0.5f);
  EXPECT_EQ(session->status, Status::Playing);
  EXPECT_FALSE(session->isWin);

  session->SetCompleteTime(now + 2);  // an earlier celebration does not shorten the wait
  EXPECT_FLOAT_EQ(session->completeTime, now + 3);
  session->OnCompletePath(1);
  EXPECT_TRUE(session->isWin);
  Steps(2.3f);
  EXPECT_EQ(session->status, Status::Playing);
  Steps(0.3f);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_TRUE(session->isWin);
}

TEST_F(Session, PathClearedAfterTheCelebrationWinsAtOnce) {
  Launch("session_quiet.json");
  session->SetCompleteTime(play.world.Time() - 1);
  session->OnCompletePath(0);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_TRUE(session->isWin);
}

// The completion bonus flies to the counter from all along the path, the last points from
// its far end: the window waits for them, so it shows the score the bar ends on.
TEST_F(Session, WonWindowShowsTheFinalScoreOnceEveryBonusHasLanded) {
  Launch("session_won.json");
  SphereController* path = play.Path(0);
  ASSERT_TRUE(play.StepUntil([&] { return path && path->completeSpawning; }, 60 * 10));
  for (Sphere* ball : path->spheres) {
    ball->willExplode = ball->type == SphereType::Sphere1;
  }
  path->OnListSpheresChanged(path->spheres.front(), 1);
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 20));
  auto* complete = dynamic_cast<CompleteDialog*>(Current());
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(complete->isWin);
  const int shown = complete->score;
  const int stars = complete->numStars;

  Steps(6);  // anything still on its way has landed, and the count-up is over
  const int final = ScoreNumber::instance->Number();
  EXPECT_GT(final, SphereController::GroupScore(3) + 10000);  // the bonus came
  EXPECT_EQ(shown, final);
  EXPECT_EQ(int(session->progress->current), final);
  EXPECT_EQ(stars, session->progress->GetReachedTarget());
  EXPECT_EQ(complete->scoreText->text, std::to_string(final));
}

// ---- how a path ends ----------------------------------------------------------------------

TEST_F(Session, PathEmptiedByTheHoleIsNotClearedAndLosesTheLevel) {
  LevelController::SetUnlockLevel(4);
  Launch("session_drain.json", 4);
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 20));
  EXPECT_EQ(session->numBallFallHoles, 3);  // no shot was fired
  EXPECT_EQ(session->numCompletePaths, 0);
  EXPECT_FALSE(session->isWin);
  auto* complete = dynamic_cast<CompleteDialog*>(Current());
  ASSERT_NE(complete, nullptr);
  EXPECT_FALSE(complete->isWin);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 4);
  EXPECT_EQ(LevelController::GetNumStar(4, -1), -1);
}

TEST_F(Session, BlackBallAndPusherRollingInAfterPlayTookTheRestLeaveThePathCleared) {
  Launch("session_black_last.json");
  SphereController* path = play.Path(0);
  ASSERT_TRUE(play.StepUntil([&] { return path && path->completeSpawning; }, 60 * 10));
  ASSERT_EQ(path->spheres.size(), 5u);
  // A shot explodes the three Sphere1 balls; no cannon colour matches the black ball.
  for (Sphere* ball : path->spheres) {
    ball->willExplode = ball->type == SphereType::Sphere1;
  }
  path->OnListSpheresChanged(path->spheres[1], 1);
  ASSERT_EQ(path->spheres.size(), 2u);

  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 60));
  EXPECT_EQ(session->numBallFallHoles, 1);
  EXPECT_EQ(session->numCompletePaths, 1);
  EXPECT_TRUE(session->isWin);
}

struct PathEndCase {
  const char* name;
  const char* record;
  bool bossBeaten;
  std::vector<std::pair<int, bool>> ends;  // path index, cleared (else drained)
  bool won;
};

void PrintTo(const PathEndCase& c, std::ostream* os) {
  *os << c.name;
}

class PathEnds : public Session, public ::testing::WithParamInterface<PathEndCase> {};

TEST_P(PathEnds, OnlyClearedPathsWinAndADrainedPathLosesAtOnceUnlessAWinIsPending) {
  const PathEndCase& c = GetParam();
  Launch(c.record);
  if (c.bossBeaten) {
    session->OnWin();
  }
  for (const auto& [path, cleared] : c.ends) {
    if (cleared) {
      session->OnCompletePath(path);
    } else {
      session->OnDrainedPath(path);
    }
  }
  Steps(MainController::BOSS_WIN_DELAY + 0.1f);
  EXPECT_EQ(session->status, Status::Completed);
  EXPECT_EQ(session->isWin, c.won);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PathEnds,
    ::testing::Values(
        PathEndCase{"OnePathDrained", "session_quiet.json", false, {{0, false}}, false},
        // The other path can still be cleared, but the level can no longer be won.
        PathEndCase{"FirstOfTwoDrained", "session_two_paths.json", false, {{0, false}}, false},
        PathEndCase{
            "ClearedThenDrained", "session_two_paths.json", false, {{0, true}, {1, false}}, false},
        PathEndCase{"DrainedAfterABossWin", "session_quiet.json", true, {{0, false}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The wave of session_short_last_wave: a first ball, a second ball, then the closing pusher.
enum class EarlyEnd { BeforeThePusher, BeforeSpawningCompletes };

const char* ToString(EarlyEnd when) {
  return when == EarlyEnd::BeforeThePusher ? "BeforeThePusher" : "BeforeSpawningCompletes";
}
void PrintTo(EarlyEnd when, std::ostream* os) {
  *os << ToString(when);
}

class LastWaveGoneEarly : public Session, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(LastWaveGoneEarly, StillEndsTheLevelAsWon) {
  Launch("session_short_last_wave.json");
  SphereController* path = play.Path(0);
  ASSERT_NE(path, nullptr);
  if (GetParam() == EarlyEnd::BeforeThePusher) {
    ASSERT_TRUE(play.StepUntil([&] { return path->ballSpawned == 2; }, 60 * 10));
  } else {
    ASSERT_TRUE(play.StepUntil([&] { return !path->listPushers.empty(); }, 60 * 10));
    ASSERT_FALSE(path->completeSpawning);
  }
  // A bomb lands: every ball but the pusher goes, and a pusher left at the front goes too.
  for (Sphere* ball : path->spheres) {
    ball->willExplode = ball->type != SphereType::Pusher;
  }
  path->OnListSpheresChanged(path->spheres.front(), 1);
  ASSERT_TRUE(path->spheres.empty());

  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 10));
  EXPECT_TRUE(session->isWin);
  EXPECT_EQ(session->numCompletePaths, 1);
  EXPECT_EQ(path->ballSpawned, GetParam() == EarlyEnd::BeforeThePusher ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Levels, LastWaveGoneEarly,
                         ::testing::Values(EarlyEnd::BeforeThePusher,
                                           EarlyEnd::BeforeSpawningCompletes),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// Plays `level` to a win with `score` points on the bar; returns the stars the bar showed.
int WinLevel(int level, int score) {
  SessionPlay run;
  run.Launch("session_quiet.json", level);
  ScoreNumber::instance->AddScore(score);
  run.session->OnWin();
  run.Steps(1.6f);
  EXPECT_EQ(run.session->status, Status::Completed);
  const auto* complete = dynamic_cast<CompleteDialog*>(SessionPlay::Current());
  EXPECT_TRUE(complete && complete->isWin);
  EXPECT_EQ(complete ? complete->score : -1, score);
  return complete ? complete->numStars : -1;
}

TEST(SessionProgress, StarsNeverDecreaseAndOnlyAWinOfTheUnlockedLevelUnlocksTheNext) {
  LevelController::SetUnlockLevel(7);
  EXPECT_EQ(WinLevel(7, 600), 2);
  EXPECT_EQ(LevelController::GetNumStar(7, 0), 2);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 8);

  EXPECT_EQ(WinLevel(7, 300), 1);  // again, worse
  EXPECT_EQ(LevelController::GetNumStar(7, 0), 2);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 8);

  EXPECT_EQ(WinLevel(7, 1000), 3);
  EXPECT_EQ(LevelController::GetNumStar(7, 0), 3);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 8);

  EXPECT_EQ(WinLevel(3, 0), 0);  // an older level
  EXPECT_EQ(LevelController::GetNumStar(3, -1), 0);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 8);
}

TEST_F(Session, LevelEndsOnceAndABackKeyAfterItOpensNoPause) {
  Launch("session_quiet.json");
  session->OnComplete();
  Dialog* first = Current();
  ASSERT_NE(first, nullptr);
  session->OnComplete();
  session->OnWin();
  Steps(2);
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(DialogController::instance->dialogs.size(), 1u);
  EXPECT_FALSE(session->isWin);
  EXPECT_EQ(ads.interstitials, 1);

  play.world.input.BackKey();
  Steps(0.5f);
  EXPECT_EQ(CurrentType(), DialogType::Complete);
}

TEST_F(Session, BackKeyOpensThePauseDialogWhilePlaying) {
  Launch("session_quiet.json");
  play.world.input.BackKey();
  play.Step();
  EXPECT_EQ(CurrentType(), DialogType::Pause);
  Steps(0.6f);
  EXPECT_TRUE(GameState::pauseGame);
}

// The back key on a dialog that froze the chains closes that dialog and does nothing else: no
// pause opens behind it and the chains move again.
TEST(SessionBackKey, ClosesTheFreezingDialogOnTopAndOnlyThat) {
  struct Row {
    const char* name;
    void (*open)(SessionPlay&);
    DialogType type;
  };
  const Row rows[] = {
      {"pause",
       [](SessionPlay& run) {
         run.play.world.input.BackKey();
         run.play.Step();
       },
       DialogType::Pause},
      {"second chance", [](SessionPlay& run) { run.FallInHole(5); }, DialogType::PromoteQuit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SessionPlay run;
    run.Launch("session_quiet.json");
    row.open(run);
    ASSERT_EQ(SessionPlay::CurrentType(), row.type);
    run.Steps(0.6f);
    ASSERT_TRUE(GameState::pauseGame);

    run.play.world.input.BackKey();
    run.play.Step();
    run.Steps(1);
    EXPECT_FALSE(SessionPlay::Current());
    EXPECT_TRUE(DialogController::instance->dialogs.empty());
    EXPECT_FALSE(GameState::pauseGame);
    EXPECT_EQ(run.session->status, Status::Playing);

    // With no dialog open, the key pauses again, with one entry on the stack.
    run.play.world.input.BackKey();
    run.play.Step();
    EXPECT_EQ(SessionPlay::CurrentType(), DialogType::Pause);
    EXPECT_EQ(DialogController::instance->dialogs.size(), 1u);
  }
}

// Replay and Next rebuild the level being played, whatever level was stored before.
TEST(SessionLevelChoice, ReplayAndNextFollowTheLevelBeingPlayed) {
  struct Row {
    const char* name;
    int played;
    bool won;
    void (*press)();
    int expected;
  };
  const Row rows[] = {
      {"replay from the pause", 3, false,
       [] {
         DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
         dynamic_cast<PauseDialog*>(SessionPlay::Current())->OnReplayClick();
       },
       3},
      {"replay after a win", 2, true,
       [] { dynamic_cast<CompleteDialog*>(SessionPlay::Current())->OnReplayClick(); }, 2},
      {"next after a win", 2, true,
       [] { dynamic_cast<CompleteDialog*>(SessionPlay::Current())->OnNextClick(); }, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LevelController::SetCurrentLevel(1);
    SessionPlay run;
    run.Launch("session_quiet.json", row.played);
    if (row.won) {
      run.session->OnWin();
      run.Steps(1.6f);
      ASSERT_EQ(SessionPlay::CurrentType(), DialogType::Complete);
    }
    const Ref<MainController> played(run.session);
    row.press();
    run.play.Step(2);
    EXPECT_FALSE(played);
    const MainController* next = MainController::instance.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level, row.expected);
    EXPECT_TRUE(next->loadError.empty()) << next->loadError;
    EXPECT_EQ(LevelController::GetCurrentLevel(), row.expected);
  }
}

// ---- shots and explosions ----------------------------------------------------------------

TEST_F(Session, ShotWithNoExplosionSinceThePreviousShotBreaksTheCombo) {
  Launch("session_quiet.json");
  session->OnCannonShoot();
  play.Step();
  session->GiveCompliment(Group(3));
  play.Step();
  session->GiveCompliment(Group(3));  // a chain reaction of the same shot
  EXPECT_EQ(session->numContinuousExplode, 2);
  play.Step();
  session->OnCannonShoot();  // the previous shot exploded: the combo goes on
  EXPECT_EQ(session->numContinuousExplode, 2);
  play.Step();
  session->GiveCompliment(Group(3));
  EXPECT_EQ(session->numContinuousExplode, 3);
  play.Step();
  session->OnCannonShoot();
  play.Step();
  session->OnCannonShoot();  // nothing exploded in between
  EXPECT_EQ(session->numContinuousExplode, 0);
  session->BreakContinuousExplode();
  EXPECT_EQ(session->numContinuousExplode, 0);
}

struct BigCase {
  int balls;
  std::optional<Vec3> at;  // none: no big explosion
};

void PrintTo(const BigCase& c, std::ostream* os) {
  *os << c.balls << " balls";
}

class BigExplosion : public Session, public ::testing::WithParamInterface<BigCase> {};

TEST_P(BigExplosion, AppearsAtTheGroupsMiddleForFourBallsOrMoreAndGoesAfterThreeSeconds) {
  Launch("session_quiet.json");
  // A burst that would stay forever unless removed.
  play.world.templates().Register("TestBurst",
                                  [](World& w) { return w.CreateObject("TestBurst"); });
  MonoUtils::instance->longSameExplosion = "TestBurst";
  const std::vector<GameObject*> before = Named("TestBurst");
  // Balls at x = -1, -0.5, 0, 0.5, ... and y = 0, 0.25, 0.5, ...
  session->BigExplode(Group(GetParam().balls));
  const std::vector<GameObject*> after = Named("TestBurst");
  if (!GetParam().at) {
    EXPECT_EQ(after.size(), before.size());
    return;
  }
  ASSERT_EQ(after.size(), before.size() + 1);
  const Vec3 p = after.back()->Position();
  EXPECT_FLOAT_EQ(p.x, GetParam().at->x);
  EXPECT_FLOAT_EQ(p.y, GetParam().at->y);
  Steps(2.9f);
  EXPECT_EQ(Named("TestBurst").size(), after.size());
  Steps(0.2f);
  EXPECT_EQ(Named("TestBurst").size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Groups, BigExplosion,
                         ::testing::Values(BigCase{3, std::nullopt},
                                           // between the second and the third ball
                                           BigCase{4, Vec3{-0.25f, 0.375f, 0}},
                                           BigCase{5, Vec3{0, 0.5f, 0}},
                                           BigCase{6, Vec3{0.25f, 0.625f, 0}}),
                         [](const auto& info) {
                           return std::to_string(info.param.balls) + "Balls";
                         });

TEST_F(Session, GroupOfTheBossColorSendsAMissileThatHitsTheBossOnArrival) {
  Launch("session_boss2.json");
  play.world.templates().Register("TestMissile",
                                  [](World& w) { return w.CreateObject("TestMissile"); });
  MonoUtils::instance->boss2MissileHit = "TestMissile";

  // Before the boss has come there is nothing to strike.
  session->HitBoss2(Group(3, SphereType::Sphere2));
  EXPECT_TRUE(Named("TestMissile").empty());

  FakeBoss2& boss = *play.world.CreateObject("Boss2")->AddComponent<FakeBoss2>();
  boss.fireTr.Reset(play.world.CreateObject("Boss2Fire"));
  boss.fireTr->SetPosition({0, 4, 0});
  session->HitBoss2(Group(3, SphereType::Sphere1));
  session->HitBoss2({Group(2, SphereType::Sphere2)[0], Group(1, SphereType::Sphere3)[0]});
  EXPECT_TRUE(Named("TestMissile").empty());

  // From the middle ball (-0.5, 0.25) to the fire point, 3.75 units at 8 per second.
  session->HitBoss2(Group(3, SphereType::Sphere2));
  ASSERT_EQ(Named("TestMissile").size(), 1u);
  EXPECT_EQ(session->missile.Get(), Named("TestMissile")[0]);
  EXPECT_FLOAT_EQ(session->missile->Position().x, -0.5f);
  Steps(0.4f);
  EXPECT_EQ(boss.hits, 0);
  Steps(0.2f);
  EXPECT_EQ(boss.hits, 1);
  EXPECT_TRUE(Named("TestMissile").empty());
  EXPECT_FALSE(session->missile);
}

TEST_F(Session, LevelWithoutTheSecondBossSendsNoMissile) {
  Launch("session_quiet.json");
  play.world.templates().Register("TestMissile",
                                  [](World& w) { return w.CreateObject("TestMissile"); });
  MonoUtils::instance->boss2MissileHit = "TestMissile";
  FakeBoss2& boss = *play.world.CreateObject("Boss2")->AddComponent<FakeBoss2>();
  boss.fireTr.Reset(play.world.CreateObject("Boss2Fire"));
  session->HitBoss2(Group(3, SphereType::Sphere1));
  EXPECT_TRUE(Named("TestMissile").empty());
}

TEST_F(Session, BackwardBoosterRollsTheChainsBackASecondLater) {
  Launch("session_quiet.json");
  session->DoBackwardAction();
  Steps(0.9f);
  EXPECT_FALSE(GameState::IsBackwarding());
  Steps(0.2f);
  EXPECT_TRUE(GameState::IsBackwarding());
}

// ---- what the app reads ------------------------------------------------------------------

TEST_F(Session, SnapshotShowsTheSessionAndTheDialogsCurrentFirst) {
  Launch("session_quiet.json", 5);
  Json state = Snapshot(play.world);
  EXPECT_EQ(state["dialogs"], Json::array());
  EXPECT_EQ(state["session"]["status"], "Playing");
  ScoreNumber::instance->AddScore(350);
  FallInHole(5);
  session->GiveCompliment(Group(3));

  state = Snapshot(play.world);
  const Json& s = state["session"];
  EXPECT_EQ(s["level"], 5);
  EXPECT_EQ(s["isWin"], false);
  EXPECT_EQ(s["score"], 350);
  EXPECT_EQ(s["progress"]["current"], 350);
  EXPECT_EQ(s["progress"]["stars"], 1);
  EXPECT_EQ(s["numBallFallHoles"], 5);
  EXPECT_EQ(s["numCompletePaths"], 0);
  EXPECT_EQ(s["numContinuousExplode"], 1);
  EXPECT_EQ(s["numItems"], 0);
  EXPECT_EQ(state["dialogs"], Json::parse(R"([{"type": "PromoteQuit"}])"));

  // The pause dialog over the offer: both are on the stack, the pause current.
  DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::STACK);
  EXPECT_EQ(Snapshot(play.world)["dialogs"],
            Json::parse(R"([{"type": "Pause"}, {"type": "PromoteQuit"}])"));

  session->OnComplete();
  state = Snapshot(play.world);
  EXPECT_EQ(state["session"]["status"], "Completed");
  EXPECT_EQ(state["dialogs"][0]["type"], "Complete");
}

TEST(SessionEnd, IsFalseWithoutASession) {
  World world;
  EXPECT_FALSE(SessionEnded(world));
}

TEST(Background, EachBackgroundServesFromItsFirstLevelOn) {
  World world;
  GameObject* obj = world.CreateObject("Background");
  auto* image = obj->AddComponent<SpriteDisplay>();
  auto* changer = obj->AddComponent<BackgroundChanger>();
  changer->image.Reset(image);
  changer->sprites = {"Sky", "Forest", "Cave"};
  changer->levelIndexes = {1, 11, 21};
  for (const auto& [level, index] :
       {std::pair{0, 0}, {1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {400, 2}}) {
    EXPECT_EQ(changer->GetLevelIndex(level), index) << "level " << level;
  }
  LevelController::SetCurrentLevel(15);
  world.Step();
  EXPECT_EQ(image->sprite, "Forest");
}

}  // namespace
