/*
 * Drives the play screen's scoring headless, from an exploded group of balls to the figures on the
 * level-complete window. A fixture builds the interface from its templates, and tests push
 * explosions or bonuses through ComplimentGiver, or add score directly, then step the world frame
 * by frame and read back the score, star bar, badge, bonus label and ad counts. Combo state lives
 * in the fixture, so successive explosions in one test build on each other. A derived fixture
 * opens the complete dialog on that same interface and watches its count-up, stars and
 * interstitials. Timing checks often sample just before and just after an expected moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"
#include "session/BonusText.h"
#include "session/CProgress.h"
#include "session/CompleteDialog.h"
#include "session/Compliment.h"
#include "session/ComplimentGiver.h"
#include "session/ScoreNumber.h"
#include "session/SpawnAndMoveObjects.h"
#include "shell/DialogController.h"
#include "shell/LevelController.h"
#include "shell/PlainFlags.h"
#include "shell/UiRect.h"
#include "shell/UiText.h"
#include "support/CountingAds.h"

namespace {

// The play screen's interface from its real templates, a session controller object that owns
// the delayed steps, and the scene registry of templates.
class PlayScreen : public ::testing::Test {
 protected:
  // The templates are registered before the interface is built from them, and one frame runs
  // before the test body, so tests start from an interface that has already been stepped.
  void SetUp() override {
    auto templates = std::make_shared<TemplateRegistry>();
    RegisterInterfaceTemplates(*templates);
    world.SetTemplates(templates);
    GameObject* controllerObject = world.CreateObject("MainController");
    utils = controllerObject->AddComponent<MonoUtils>();
    controller = controllerObject->AddComponent<Behaviour>();
    ui = BuildPlayInterface(world, *controllerObject);
    world.Step();
  }

  void Steps(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number does not
    // lose one. At 60 frames a second, 0.38 s is 22.8 and runs 23 frames.
    for (int i = 0; i < int(seconds * World::FRAMES_PER_SECOND + 0.5f); ++i) {
      world.Step();
    }
  }

  // A group of `n` exploded balls laid out left to right from `from`.
  std::vector<Sphere*> Group(int n, Vec3 from = {-2, -3, 0}) {
    std::vector<Sphere*> balls;
    for (int i = 0; i < n; ++i) {
      GameObject* ball = world.CreateObject("ball");
      // Balls sit 0.52 apart along x, so a default group of three spans x from -2 to -0.96.
      ball->SetPosition(from + Vec3(0.52f * float(i), 0));
      balls.push_back(ball->AddComponent<Sphere>());
    }
    return balls;
  }

  // One explosion as the session reports it, with the combo state the session keeps.
  void Explode(int n) {
    // The call updates both combo fields in place, which is how a combo carries over from one
    // Explode to the next.
    ComplimentGiver::GiveCompliment(*controller, ui.compliment, Group(n), numContinuousExplode,
                                    lastSuccessShootTime);
  }

  World world;
  // Declared after world because its initializer needs a constructed World.
  CountingAds& ads = CountingAds::AddTo(world);
  MonoUtils* utils = nullptr;
  Behaviour* controller = nullptr;
  PlayInterface ui;
  int numContinuousExplode = 0;
  float lastSuccessShootTime = -2;
};

TEST_F(PlayScreen, StarsAreReachedAtTheirThresholdsAndTheBarStopsFull) {
  ui.progress->maxProgress = 2000;
  const float fullWidth = ui.progress->maxWidth;
  ASSERT_GT(fullWidth, 0);
  const UiRect* fill = ui.progress->rectransform.Get();
  struct Step {
    int add, stars;
  };
  // The running totals are 599, 600, 1199, 1200, 1999, 2000 and 7000, so with a maximum of 2000
  // the stars fall at 600, 1200 and 2000. The totals of 599, 1199 and 1999 each stop one point
  // short. The last step overshoots, where the score keeps growing but the bar must not.
  for (const Step step : {Step{599, 0}, Step{1, 1}, Step{599, 1}, Step{1, 2}, Step{799, 2},
                          Step{1, 3}, Step{5000, 3}}) {
    ui.score->AddScore(step.add);
    EXPECT_EQ(ui.progress->GetReachedTarget(), step.stars) << ui.score->Number();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ui.progress->stars[std::size_t(i)]->ActiveSelf(), i < step.stars);
    }
    EXPECT_LE(fill->width, fullWidth);
  }
  EXPECT_EQ(ui.score->Number(), 7000);
  EXPECT_EQ(ui.score->text->text, "7000");
  EXPECT_FLOAT_EQ(fill->width, fullWidth);
}

TEST_F(PlayScreen, BarWithoutTargetNeverMoves) {
  // A maximum of zero stands for no target: even 5000 points must reach no star and leave the
  // width alone.
  ui.progress->maxProgress = 0;
  const float before = ui.progress->rectransform->width;
  ui.score->AddScore(5000);
  EXPECT_EQ(ui.progress->GetReachedTarget(), 0);
  EXPECT_FLOAT_EQ(ui.progress->rectransform->width, before);
}

TEST(ComplimentTable, FirstMatchingRowWins) {
  using Type = Compliment::Type;
  // An empty type means the shot earns no compliment, and then no bonus or banner either.
  struct Row {
    int combo, group;
    std::optional<Type> type;
    int bonus;
    bool banner;
  };
  const Row rows[] = {
      {1, 3, std::nullopt, 0, false},
      {2, 4, std::nullopt, 0, false},
      {3, 3, Type::Threehit, 0, false},
      {4, 3, Type::Fourhit, 0, false},
      {5, 3, Type::GoodJob, 500, true},
      {1, 5, Type::GoodJob, 500, true},
      {6, 3, Type::Welldone, 1000, true},
      {1, 6, Type::Welldone, 1000, true},
      {7, 3, Type::Great, 2000, true},
      {3, 7, Type::Great, 2000, true},
      {8, 4, Type::Excellent, 4000, false},
      {1, 8, Type::Excellent, 4000, false},
      {9, 3, Type::Awesome, 8000, false},
      {1, 12, Type::Awesome, 8000, false},
      // The earlier row decides: a combo of 5 outranks a group of 8.
      {5, 8, Type::GoodJob, 500, true},
      {4, 6, Type::Welldone, 1000, true},
  };
  for (const Row& row : rows) {
    const ComplimentGiver::Award award = ComplimentGiver::Choose(row.combo, row.group);
    EXPECT_EQ(award.type, row.type) << row.combo << " " << row.group;
    EXPECT_EQ(award.bonus, row.bonus) << row.combo << " " << row.group;
    EXPECT_EQ(award.banner, row.banner) << row.combo << " " << row.group;
  }
}

// Five groups of three, too small to earn anything by size, so whatever appears comes from the
// combo. Shots two seconds apart still count as continuous.
TEST_F(PlayScreen, CombosOfThreeBuildUpToGoodJobWithItsBonus) {
  Animator* badge = ui.compliment->anim.Get();
  std::vector<std::string> shown;
  for (int shot = 1; shot <= 5; ++shot) {
    Explode(3);
    // Read straight after the shot, before another frame runs. The trigger decides, because the
    // text alone would not show whether this shot put it there.
    shown.push_back(badge->IsTriggerSet("show") ? ui.compliment->sRenderer->text : "");
    Steps(2);  // the badge has finished before the next shot
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "", "Three hit!", "Four hit!", "Good job!"}));
  EXPECT_EQ(numContinuousExplode, 5);
  // Only the fifth shot pays; the three-hit and four-hit compliments carry no bonus.
  EXPECT_EQ(ui.score->Number(), 500);
  EXPECT_FLOAT_EQ(lastSuccessShootTime, world.Time() - 2);
}

// The badge is already busy with Great when a group of five earns Good job. The text stays on
// Great, yet 500 arrives, which is the bonus of Good job and not the 2000 of Great.
TEST_F(PlayScreen, ADroppedComplimentStillGivesItsBonus) {
  ui.compliment->DoTask(Compliment::Type::Great);
  world.Step();
  ASSERT_FALSE(ui.compliment->IsAvailable2Show());
  Explode(5);
  EXPECT_EQ(ui.compliment->sRenderer->text, "Great!");
  Steps(2);
  EXPECT_EQ(ui.score->Number(), 500);
}

TEST_F(PlayScreen, BigComplimentsBringTheBannerForTwoSecondsFromLevelThree) {
  LevelController::SetCurrentLevel(2);
  Explode(5);
  EXPECT_EQ(ads.bannersShown, 0);

  LevelController::SetCurrentLevel(3);
  Explode(6);
  EXPECT_EQ(ads.bannersShown, 1);
  Steps(1.9f);
  EXPECT_EQ(ads.bannersHidden, 0);
  Steps(0.2f);
  EXPECT_EQ(ads.bannersHidden, 1);

  Explode(8);  // Excellent has no banner
  EXPECT_EQ(ads.bannersShown, 1);
  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  // A group of five earns a compliment that carries a banner, yet the count stays at 1 with the
  // no-ads flag on.
  Explode(5);
  EXPECT_EQ(ads.bannersShown, 1);
}

TEST_F(PlayScreen, BonusFlightBendsTowardTheCentreAndPaysOnArrival) {
  const Vec3 begin{3, -4, 0};
  const Vec3 target = ui.scoreTarget->Position();
  ComplimentGiver::GiveCompliment(*controller, begin, 1000);
  const auto& points = controller->gameObject()->GetComponent<SpawnAndMoveObjects>()->waypoints;
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0], begin);
  EXPECT_EQ(points[2], target - Vec3(0.3f, 0, 0));
  // The middle waypoint is the midpoint of the straight line, moved 1 down in z and 0.5 sideways.
  // The length comparison below checks that the sideways shift goes toward the origin.
  const Vec3 mid = (begin + target) * 0.5f;
  EXPECT_NEAR(Distance(points[1], mid - Vec3(0, 0, 1)), 0.5f, 1e-4f);
  EXPECT_LT(Vec3(points[1].x, points[1].y).Length(), Vec3(mid.x, mid.y).Length());

  auto* label = world.FindObjectOfType<BonusText>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "+1000");
  // The flight time follows from the straight distance, not the bent path. The score is sampled
  // 0.05 s before and after that moment.
  const float flight = Distance(target, begin) / ComplimentGiver::BONUS_FLIGHT_SPEED;
  Steps(flight - 0.05f);
  EXPECT_EQ(ui.score->Number(), 0);
  Steps(0.1f);
  EXPECT_EQ(ui.score->Number(), 1000);
  Steps(2);
  EXPECT_EQ(world.FindObjectOfType<BonusText>(), nullptr);  // faded and gone
}

TEST_F(PlayScreen, BonusLabelFadesAfterItsDelay) {
  ComplimentGiver::GiveCompliment(*controller, {1, 1, 0}, 500);
  world.Step();
  auto* label = world.FindObjectOfType<BonusText>();
  ASSERT_NE(label, nullptr);
  ASSERT_GE(label->textMeshs.size(), 2u);
  EXPECT_EQ(label->textMeshs[1]->text, "+500");
  // The label must still be opaque after about 0.6 s and nearly gone by about 0.95 s, which
  // brackets both the delay and the fade.
  Steps(0.6f);
  EXPECT_FLOAT_EQ(label->textMeshs[0]->color.a, 1);
  Steps(0.35f);
  EXPECT_LT(label->textMeshs[1]->color.a, 0.3f);
}

// ---- The level-complete dialog ---------------------------------------------------------------

class CompleteWindow : public PlayScreen {
 protected:
  // The result is filled in before the dialog is shown, so its first frame already has it. The
  // cast is unchecked and relies on the Complete type yielding a CompleteDialog.
  CompleteDialog* Open(int score, int stars, bool win) {
    auto* dialog = static_cast<CompleteDialog*>(ui.dialogs->GetDialog(DialogType::Complete));
    dialog->score = score;
    dialog->numStars = stars;
    dialog->isWin = win;
    ui.dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    return dialog;
  }

  // Every value the score text shows, frame by frame, until "animate" is triggered.
  std::vector<std::string> CountUp(CompleteDialog& dialog, int maxFrames = 600) {
    std::vector<std::string> shown;
    // The frame cap, ten seconds by default, ends the loop if the count never finishes.
    for (int i = 0; i < maxFrames && !dialog.scoreAnim->IsInState("Animate"); ++i) {
      world.Step();
      // Repeated texts are kept once, since a number stays up for more than one frame. The empty
      // test comes first because back() on an empty vector is undefined.
      if (shown.empty() || shown.back() != dialog.scoreText->text) {
        shown.push_back(dialog.scoreText->text);
      }
    }
    return shown;
  }
};

TEST_F(CompleteWindow, ScoreCountsUpInFiftyTwoSteps) {
  CompleteDialog* dialog = Open(5200, 3, true);
  // Stops just short of the 0.4 s delay, so the count has not begun and CountUp still records the
  // leading "0".
  Steps(0.38f);
  EXPECT_EQ(dialog->scoreText->text, "0");
  const std::vector<std::string> shown = CountUp(*dialog);
  ASSERT_EQ(shown.size(), 53u);  // "0", then 100 to 5200
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], std::to_string(100 * i));
  }
  // 0.4 s, then 52 updates 0.03 s apart (two frames each), then the flourish.
  EXPECT_NEAR(world.Time(), 0.4f + 52 * 2 / 60.0f, 0.1f);
}

TEST_F(CompleteWindow, SmallScoresStillEndAtTheScore) {
  // Scores of 1, 51 and 53 do not divide evenly into 52 steps, so the count has to finish on the
  // score itself. Zero shows a single text and must still reach the flourish.
  for (const int score : {0, 1, 51, 53}) {
    CompleteDialog* dialog = Open(score, 0, false);
    const std::vector<std::string> shown = CountUp(*dialog);
    EXPECT_TRUE(dialog->scoreAnim->IsInState("Animate")) << score;
    EXPECT_EQ(shown.back(), std::to_string(score));
    if (score == 0) {
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_LT(world.Time(), 100);
    }
    dialog->DoClose();
    Steps(0.1f);
  }
}

TEST_F(CompleteWindow, StarsRevealAfterTheirDelayOnlyOnAWin) {
  const struct {
    int stars;
    bool win;
    const char* state;
  } cases[] = {{1, true, "One"},   {2, true, "Two"},   {3, true, "Three"},
               {5, true, "Three"}, {0, true, "Empty"}, {3, false, "Empty"}};
  // Five stars show as three, and a loss shows none even with three stars earned. The samples at
  // 0.65 s and 0.75 s bracket the reveal.
  for (const auto& c : cases) {
    CompleteDialog* dialog = Open(100, c.stars, c.win);
    Steps(0.65f);
    EXPECT_TRUE(dialog->starsAnim->IsInState("Empty"));
    Steps(0.1f);
    EXPECT_EQ(dialog->starsAnim->CurrentStateName(), c.state) << c.stars << c.win;
    EXPECT_EQ(dialog->complete->ActiveSelf(), c.win);
    EXPECT_EQ(dialog->fail->ActiveSelf(), !c.win);
    EXPECT_EQ(dialog->nextButton->ActiveSelf(), c.win);  // content has the next level
    dialog->DoClose();
    Steps(0.1f);
  }
}

TEST_F(CompleteWindow, EverySecondWindowOfARunShowsAnInterstitial) {
  std::vector<int> after;
  for (int window = 0; window < 4; ++window) {
    CompleteDialog* dialog = Open(10, 1, true);
    world.Step();
    after.push_back(ads.interstitials);
    dialog->DoClose();
    world.Step();
  }
  // The second and fourth windows each add one. With the no-ads flag on, four more windows leave
  // the total at 2.
  EXPECT_EQ(after, (std::vector<int>{0, 1, 1, 2}));

  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  for (int window = 0; window < 4; ++window) {
    Open(10, 1, true)->DoClose();
    world.Step();
  }
  EXPECT_EQ(ads.interstitials, 2);
}

}  // namespace
