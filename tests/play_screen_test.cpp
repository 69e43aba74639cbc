#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chain/Const.h"
#include "chain/SphereController.h"
#include "engine/Canvas.h"
#include "engine/World.h"
#include "platform/Offscreen.h"
#include "scenes/ExplosionFeedback.h"
#include "scenes/GameScenes.h"
#include "scenes/InterfaceLooks.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/ItemTemplates.h"
#include "scenes/Palette.h"
#include "scenes/Particles.h"
#include "scenes/ScreenSetup.h"
#include "scenes/TeachingGuides.h"
#include "scenes/UiKit.h"
#include "session/BallShooter.h"
#include "session/Compliment.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "session/VideoBack.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/Guide.h"
#include "shell/LevelController.h"
#include "shell/Toast.h"
#include "shell/UICamera.h"
#include "shell/UiRect.h"
#include "shell/UiText.h"
#include "support/NullCanvas.h"
#include "support/PlayHarness.h"
#include "support/TempDir.h"

namespace {

constexpr const char* NOT_ENOUGH_RUBIES = "Not enough rubies, please buy more.";
constexpr const char* BOSS2_HINT = "Make the BLACK balls explode to kill the boss";

// Records the text a frame draws, in drawing order.
class TextRecorder : public NullCanvas {
 public:
  using NullCanvas::NullCanvas;

  struct Drawn {
    std::string text;
    float alpha;
  };

  // A label's outline draws its line several times before the line itself: kept once, with
  // the line's own alpha.
  void DrawText(std::string_view text, Vec3, float, Color color, TextAlign) override {
    if (!drawn.empty() && drawn.back().text == text) {
      drawn.back().alpha = std::max(drawn.back().alpha, color.a);
      return;
    }
    drawn.push_back({std::string(text), color.a});
  }

  std::vector<Drawn> drawn;
};

class PlayOverlays : public ::testing::Test {
 protected:
  void Launch(const char* record) {
    ASSERT_TRUE(play.Launch(record)) << play.error;
    play.Step(2);
  }

  void Steps(float seconds) { play.Step(int(seconds * World::FRAMES_PER_SECOND + 0.5f)); }

  // Draws one frame the way the renderer does and returns what it wrote.
  std::vector<TextRecorder::Drawn> DrawFrame() {
    std::vector<Drawable*> drawables;
    play.world.CollectDrawables(drawables);
    TextRecorder canvas(images);
    for (Drawable* drawable : drawables) {
      drawable->Draw(canvas);
    }
    return canvas.drawn;
  }

  // Where in the frame's drawing order `text` is written clearly, on one line or broken into
  // lines drawn one after another; -1 when it is not.
  int DrawnAt(std::string_view text) {
    const std::vector<TextRecorder::Drawn> drawn = DrawFrame();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      std::string lines;
      for (std::size_t j = i; j < drawn.size() && drawn[j].alpha > 0.5f; ++j) {
        lines += (j > i ? " " : "") + drawn[j].text;
        if (lines == text) {
          return int(i);
        }
        if (lines.size() >= text.size()) {
          break;
        }
      }
    }
    return -1;
  }

  PlayHarness play;
  ImageStore images;
};

TEST_F(PlayOverlays, TooFewRubiesForTheSecondChanceToastsInFrontOfTheShopThenHides) {
  Launch("session_quiet.json");
  CurrencyController::SetBalance(5);
  DialogController::instance->ShowDialog(DialogType::PromoteQuit, DialogShow::REPLACE_CURRENT);
  Steps(0.6f);
  ASSERT_TRUE(VideoBack::instance);
  EXPECT_EQ(DrawnAt(NOT_ENOUGH_RUBIES), -1);

  VideoBack::instance->RubiesClick();
  Steps(0.3f);
  const int toast = DrawnAt(NOT_ENOUGH_RUBIES);
  // The shop has taken the offer's place by now.
  EXPECT_GT(toast, DrawnAt("Shop"));
  EXPECT_GE(DrawnAt("Shop"), 0);
  // The background fits the message.
  const auto* background = Toast::instance->gameObject()->GetComponentInChildren<ToastBackground>();
  ASSERT_NE(background, nullptr);
  EXPECT_FLOAT_EQ(background->width,
                  NullCanvas(images).MeasureText(NOT_ENOUGH_RUBIES, background->message->size) +
                      Toast::BACKGROUND_PADDING);

  Steps(1.5f + Toast::HIDE_TIME);
  EXPECT_EQ(DrawnAt(NOT_ENOUGH_RUBIES), -1);
}

TEST_F(PlayOverlays, SwapHintStandsAtTheCannonUntilTheFirstSwapAndNeverReturns) {
  Guide::SetDone(Guide::Type::SwitchBalls, false);
  // Past the first lessons of level 1, which the swap hint waits for.
  Guide::SetDone(Guide::Type::ClickToShoot, true);
  Guide::SetDone(Guide::Type::MatchThree, true);
  Launch("session_quiet.json");
  EXPECT_GE(DrawnAt(SWAP_HINT), 0);
  const GameObject* hint = play.world.FindByName(GUIDE_SWITCH_BALLS);
  ASSERT_NE(hint, nullptr);
  const Vec3 cannon = BallShooter::instance->Root().Position();
  EXPECT_NEAR(hint->Position().x, cannon.x, 1e-4);
  EXPECT_GT(hint->Position().y, cannon.y);

  Steps(10);
  EXPECT_GE(DrawnAt(SWAP_HINT), 0);
  BallShooter::instance->OnCannonPointerDown();
  BallShooter::instance->OnCannonPointerUp();
  play.Step();
  EXPECT_EQ(DrawnAt(SWAP_HINT), -1);
  EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));

  Launch("session_quiet.json");
  EXPECT_EQ(DrawnAt(SWAP_HINT), -1);
}

TEST_F(PlayOverlays, BossHintShowsOnABossLevelThenCompletesItself) {
  Launch("session_boss2.json");
  EXPECT_GE(DrawnAt(BOSS2_HINT), 0);
  Steps(BOSS_HINT_SECONDS - 0.5f);
  EXPECT_GE(DrawnAt(BOSS2_HINT), 0);
  Steps(1);
  EXPECT_EQ(DrawnAt(BOSS2_HINT), -1);
  EXPECT_TRUE(Guide::IsDone(Guide::Type::BeatBoss2));

  Launch("session_quiet.json");
  EXPECT_EQ(DrawnAt(BOSS2_HINT), -1);
}

TEST_F(PlayOverlays, PauseCountdownShowsTheSecondsLeftWhileTheChainsAreHeld) {
  Launch("session_quiet.json");
  EXPECT_EQ(DrawnAt("CHAINS HELD"), -1);
  SphereController::Pause();
  play.Step();
  EXPECT_GE(DrawnAt("CHAINS HELD"), 0);
  EXPECT_GE(DrawnAt("00:05"), 0);
  Steps(1);
  EXPECT_GE(DrawnAt("00:04"), 0);

  // A second pause counts its own five seconds.
  SphereController::Pause();
  play.Step();
  EXPECT_GE(DrawnAt("00:05"), 0);
  Steps(Const::PAUSE_TIME + 0.1f);
  EXPECT_FALSE(SphereController::isPausing);
  EXPECT_EQ(DrawnAt("CHAINS HELD"), -1);
}

// ---- screen shapes ----------------------------------------------------------------------

struct Shape {
  int width, height;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}

// The score bar's top and the footer's bottom in a play scene on this screen, with the half
// heights of the fitted design area and of the whole visible area (world units).
struct BarEdges {
  float scoreBarTop, footerBottom, areaHalfHeight, visibleHalfHeight;
};

BarEdges MeasureBars(Shape shape) {
  PlayHarness play;
  play.world.screenWidth = shape.width;
  play.world.screenHeight = shape.height;
  EXPECT_TRUE(play.Launch("session_quiet.json")) << play.error;
  play.Step(2);
  auto edge = [&](const char* name, float side) {
    const GameObject* root = play.world.FindByName(name);
    EXPECT_NE(root, nullptr) << name;
    if (!root) {
      return 0.0f;
    }
    // The first panel is the bar's band.
    const auto* band = root->GetComponentInChildren<UiPanel>();
    return band->gameObject()->Position().y + side * band->height * 0.5f / UI_UNITS_PER_WORLD_UNIT;
  };
  const UICamera& camera = *UICamera::instance;
  return {edge(HUD_SCORE, 1), edge(FOOTER, -1), camera.height, camera.virtualHeight / 200};
}

class PlayScreenShapes : public ::testing::TestWithParam<Shape> {};

// On every shape the bars keep the distance to the fitted area's edges that they have on the
// 9:16 screen the layout is drawn for; on these shapes that area is as high as the screen.
TEST_P(PlayScreenShapes, ScoreBarAndFooterKeepToTheScreensEdges) {
  const BarEdges design = MeasureBars({540, 960});
  ASSERT_FLOAT_EQ(design.areaHalfHeight, DESIGN_HALF_HEIGHT / UI_UNITS_PER_WORLD_UNIT);
  const BarEdges fitted = MeasureBars(GetParam());
  EXPECT_NEAR(fitted.areaHalfHeight, fitted.visibleHalfHeight, 1e-4);
  EXPECT_NEAR(fitted.areaHalfHeight - fitted.scoreBarTop,
              design.areaHalfHeight - design.scoreBarTop, 1e-4);
  EXPECT_NEAR(fitted.footerBottom + fitted.areaHalfHeight,
              design.footerBottom + design.areaHalfHeight, 1e-4);
}

// 19.5:9 fits the tallest design height, 2:1 one between, a 4:3 tablet the shortest with side
// bars.
INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenShapes,
                         ::testing::Values(Shape{540, 1170}, Shape{1080, 2160}, Shape{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// A rectangle on the screen in pixels, y down.
struct PixelRect {
  float left, top, right, bottom;
};

// Where an interface object's rect lands on a screen of the world's size.
PixelRect OnScreen(const World& world, const GameObject& obj, float width, float height) {
  const CameraState& camera = world.uiCamera;
  const float perUnit = float(world.screenHeight) / (2 * camera.orthographicSize);
  const Vec3 at = obj.Position() - camera.position;
  const float x = float(world.screenWidth) / 2 + at.x * perUnit;
  const float y = float(world.screenHeight) / 2 - at.y * perUnit;
  const float w = width / UI_UNITS_PER_WORLD_UNIT * perUnit / 2;
  const float h = height / UI_UNITS_PER_WORLD_UNIT * perUnit / 2;
  return {x - w, y - h, x + w, y + h};
}

// The pixels in which two frames of one size differ; nullopt when none do.
std::optional<PixelRect> Changed(const OffscreenImage& a, const OffscreenImage& b) {
  std::optional<PixelRect> box;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) {
        continue;
      }
      const float fx = float(x), fy = float(y);
      box = box ? PixelRect{std::min(box->left, fx), std::min(box->top, fy),
                            std::max(box->right, fx + 1), std::max(box->bottom, fy + 1)}
                : PixelRect{fx, fy, fx + 1, fy + 1};
    }
  }
  return box;
}

class ScoreField : public ::testing::TestWithParam<Shape> {};

// The widest score a level gives, drawn by the real font, stays inside its field, and the field
// stays between the pause button and the progress bar's track.
TEST_P(ScoreField, SevenDigitsFitInsideTheFieldBesideTheBar) {
  const Shape shape = GetParam();
  PlayHarness play;
  play.world.screenWidth = shape.width;
  play.world.screenHeight = shape.height;
  ASSERT_TRUE(play.Launch("session_quiet.json")) << play.error;
  play.Step(2);
  const GameObject* bar = play.world.FindByName(HUD_SCORE);
  ASSERT_NE(bar, nullptr);
  const GameObject* field = bar->Find(SCORE_FIELD);
  ASSERT_NE(field, nullptr);
  const UiRect* rect = field->GetComponent<UiRect>();
  ASSERT_NE(rect, nullptr);
  const GameObject* pause = bar->Find("Button_Pause");
  const GameObject* fill = bar->Find("Fill");
  ASSERT_TRUE(pause && fill);
  const float pauseRight =
      pause->Position().x * UI_UNITS_PER_WORLD_UNIT + pause->GetComponent<UiPanel>()->width / 2;
  // The fill starts at its object; its track reaches 10 units further out.
  const float trackLeft = fill->Position().x * UI_UNITS_PER_WORLD_UNIT - 10;
  const float fieldLeft = field->Position().x * UI_UNITS_PER_WORLD_UNIT - rect->width / 2;
  EXPECT_GT(fieldLeft, pauseRight);
  EXPECT_LT(fieldLeft + rect->width, trackLeft);

  ScoreNumber& score = *ScoreNumber::instance;
  ImageStore images;
  std::string error;
  score.SetNumber(0);
  score.text->text.clear();
  OffscreenImage blank, full;
  ASSERT_TRUE(RenderOffscreen(play.world, images, shape.width, shape.height, blank, &error))
      << error;
  score.SetNumber(9999999);
  ASSERT_TRUE(RenderOffscreen(play.world, images, shape.width, shape.height, full, &error))
      << error;

  const std::optional<PixelRect> text = Changed(blank, full);
  ASSERT_TRUE(text) << "the score draws nothing";
  const PixelRect inside = OnScreen(play.world, *field, rect->width, rect->height);
  EXPECT_GE(text->left, inside.left - 1);
  EXPECT_LE(text->right, inside.right + 1);
  EXPECT_GE(text->top, inside.top - 1);
  EXPECT_LE(text->bottom, inside.bottom + 1);
  // Fitted, not shrunk out of sight.
  EXPECT_GT(text->right - text->left, 0.75f * (inside.right - inside.left));
}

// The design's shape at two sizes and a small screen of odd size.
INSTANTIATE_TEST_SUITE_P(Screens, ScoreField,
                         ::testing::Values(Shape{540, 960}, Shape{1080, 1920}, Shape{333, 601}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace

// ---- compliments ------------------------------------------------------------------------------

class ComplimentPlace : public ::testing::TestWithParam<int> {};

// On levels whose hole or cannon lies where the badge used to show, it shows clear of both,
// and stays there while it shows.
TEST_P(ComplimentPlace, BadgeCoversNeitherTheHoleNorTheCannon) {
  PlayHarness play;
  ASSERT_TRUE(play.LaunchLevel(GetParam())) << play.error;
  play.Step(3);
  const GameObject* root = play.world.FindByName(HUD_COMPLIMENT);
  ASSERT_NE(root, nullptr);
  auto* badge = root->GetComponent<Compliment>();
  const std::vector<BoardBox> keepouts = ComplimentLook::Keepouts();
  ASSERT_GE(keepouts.size(), 2u) << "a hole and the cannon";
  auto covers = [&keepouts](const BoardBox& box) {
    return std::any_of(keepouts.begin(), keepouts.end(),
                       [&box](const BoardBox& keepout) { return box.Overlaps(keepout); });
  };
  const BoardBox before = ComplimentLook::BoxAt(Ui(0, 260));
  ASSERT_TRUE(covers(before)) << "the badge's old place is clear on this level";

  badge->DoTask(Compliment::Type::Excellent);
  play.Step(2);
  ASSERT_FALSE(badge->IsAvailable2Show());
  const Vec3 shown = root->Position();
  EXPECT_FALSE(covers(ComplimentLook::BoxAt(shown)));
  EXPECT_GE(shown.y, ComplimentLook::LOWEST);
  EXPECT_LE(shown.y, ComplimentLook::HIGHEST);
  play.Step(30);
  EXPECT_EQ(root->Position().y, shown.y);
}

// Holes under the old place (1, 11), a cannon high on the board (21), two holes and the
// cannon in the middle (25), two holes either side (42, 46).
INSTANTIATE_TEST_SUITE_P(Levels, ComplimentPlace, ::testing::Values(1, 11, 21, 25, 42, 46),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// ---- desktop aiming ---------------------------------------------------------------------------

TEST_F(PlayOverlays, AHoveringMouseTurnsTheCannonWithoutFiringAndTheOtherButtonOrTabSwaps) {
  Launch("session_quiet.json");
  BallShooter& cannon = *BallShooter::instance;
  ASSERT_TRUE(play.StepUntil([&] { return cannon.slots[0].sphere && cannon.slots[1].sphere; }, 60));
  const Vec3 pivot = cannon.Root().Position();
  const Vec3 aim = Vec3{3, 4, 0}.Normalized();
  const Vec3 screen = play.world.WorldToScreen(pivot + aim * 5);
  play.world.input.PointerMove(screen.x, screen.y);
  play.Step();
  EXPECT_NEAR(cannon.Root().Up().x, aim.x, 1e-3);
  EXPECT_NEAR(cannon.Root().Up().y, aim.y, 1e-3);
  // Only the look: nothing flew and the last shot's aim is kept.
  EXPECT_FALSE(cannon.flyingBall);
  EXPECT_EQ(cannon.currentDirection, (Vec3{0, 1, 0}));

  const Sphere* current = cannon.slots[0].sphere.Get();
  play.world.input.SecondaryClick();
  play.Step();
  EXPECT_EQ(cannon.slots[1].sphere.Get(), current);
  Steps(BallShooter::EXCHANGE_TIME + 0.1f);
  play.world.input.KeyPress(BallShooter::SWAP_KEY);
  play.Step();
  EXPECT_EQ(cannon.slots[0].sphere.Get(), current);
  EXPECT_FALSE(cannon.flyingBall);

  // A click whose press and release land in one frame fires once, toward the pointer.
  Steps(BallShooter::EXCHANGE_TIME + 0.1f);
  play.world.input.PointerDown(screen.x, screen.y);
  play.world.input.PointerUp(screen.x, screen.y);
  play.Step();
  ASSERT_TRUE(cannon.flyingBall);
  EXPECT_EQ(cannon.flyingBall.Get(), current);
  EXPECT_NEAR(cannon.currentDirection.x, aim.x, 1e-3);
  EXPECT_NEAR(cannon.currentDirection.y, aim.y, 1e-3);
}

// The side arrows turn the cannon a step per press and on while held, Space or Up fires along
// that aim, Tab or Down swaps; releasing the key stops the turn.
TEST_F(PlayOverlays, ArrowsTurnTheCannonSpaceOrUpFiresAlongTheAimAndTabOrDownSwaps) {
  Launch("session_quiet.json");
  BallShooter& cannon = *BallShooter::instance;
  ASSERT_TRUE(play.StepUntil([&] { return cannon.slots[0].sphere && cannon.slots[1].sphere; }, 60));
  Input& input = play.world.input;
  auto angle = [&] {
    return std::atan2(cannon.Root().Up().x, cannon.Root().Up().y) * 180 / std::numbers::pi_v<float>;
  };
  EXPECT_NEAR(angle(), 0, 1e-3);

  input.KeyPress(Input::Key::Right);
  play.Step();
  EXPECT_NEAR(angle(), BallShooter::TURN_STEP_DEGREES, 1e-2);  // one step, clockwise
  play.Step(30);                                               // held half a second
  const float held = BallShooter::TURN_STEP_DEGREES + BallShooter::TURN_DEGREES_PER_SECOND / 2;
  EXPECT_NEAR(angle(), held, 0.1);
  input.KeyRelease(Input::Key::Right);
  play.Step(10);
  EXPECT_NEAR(angle(), held, 0.1);
  input.KeyPress(Input::Key::Left);
  input.KeyRelease(Input::Key::Left);
  play.Step();
  EXPECT_NEAR(angle(), held - BallShooter::TURN_STEP_DEGREES, 0.1);
  EXPECT_FALSE(cannon.flyingBall);

  for (const auto& [swap, fire] : {std::pair{Input::Key::Tab, Input::Key::Space},
                                   std::pair{Input::Key::Down, Input::Key::Up}}) {
    SCOPED_TRACE(Input::KeyName(swap));
    ASSERT_TRUE(play.StepUntil(
        [&] { return !cannon.flyingBall && cannon.slots[0].sphere && cannon.slots[1].sphere; },
        120));
    const Sphere* current = cannon.slots[0].sphere.Get();
    input.KeyPress(swap);
    input.KeyRelease(swap);
    play.Step();
    EXPECT_EQ(cannon.slots[1].sphere.Get(), current);
    EXPECT_FALSE(cannon.flyingBall);
    Steps(BallShooter::EXCHANGE_TIME + 0.1f);

    const Vec3 aim = cannon.Root().Up();
    const Sphere* loaded = cannon.slots[0].sphere.Get();
    input.KeyPress(fire);
    input.KeyRelease(fire);
    play.Step();
    ASSERT_TRUE(cannon.flyingBall);
    EXPECT_EQ(cannon.flyingBall.Get(), loaded);
    EXPECT_NEAR(cannon.currentDirection.x, aim.x, 1e-3);
    EXPECT_NEAR(cannon.currentDirection.y, aim.y, 1e-3);
  }
}

// ---- explosion feedback -----------------------------------------------------------------------

struct BurstCase {
  const char* name;
  int balls;
  int explosionsOfTheShot;  // this group is the last of a chain reaction this long
  bool shakeAllowed;
  bool shakes;
};

class GroupFeedback : public PlayOverlays, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(GroupFeedback, BurstsInTheGroupsColorShowsItsPointsAndShakesWhenBigAndAllowed) {
  const BurstCase& c = GetParam();
  ASSERT_TRUE(play.LaunchAndSetUp("chain_manual_line.json")) << play.error;
  ScreenShake::SetEnabled(c.shakeAllowed);
  SphereController* path = play.Path();
  ASSERT_NE(path, nullptr);
  Sphere* head = play.PlaceChain(*path, 120, c.balls, 0);
  std::vector<Sphere*> group;
  for (Sphere* s = head; s; s = s->follower()) {
    group.push_back(s);
  }
  const auto* feedback = play.world.FindObjectsOfType<ExplosionFeedback>().front();
  for (int i = 0; i < c.explosionsOfTheShot; ++i) {
    SphereController::onGroupExploded.Invoke(group);
  }
  EXPECT_EQ(feedback->ChainStep(), c.explosionsOfTheShot);
  EXPECT_EQ(feedback->ShakeLeft() > 0, c.shakes);

  const auto bursts = play.world.FindObjectsOfType<ParticleSystem>();
  ASSERT_FALSE(bursts.empty());
  EXPECT_EQ(bursts.back()->tint, Palette::Ball(int(SphereType::Sphere1)));
  EXPECT_GE(DrawnAt("+" + std::to_string(SphereController::GroupScore(c.balls))), 0);
  // The shake is the drawing's alone and dies away.
  Steps(ExplosionFeedback::SHAKE_SECONDS + 0.1f);
  EXPECT_EQ(play.world.drawShake, Vec3{});
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupFeedback,
                         ::testing::Values(BurstCase{"ThreeBalls", 3, 1, true, false},
                                           BurstCase{"FiveBalls", 5, 1, true, true},
                                           BurstCase{"FiveBallsStill", 5, 1, false, false},
                                           BurstCase{"ChainReaction", 3, 2, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A group at the board's side: its number stays whole on the screen.
TEST_F(PlayOverlays, PointsOfAGroupAtTheSideStayInsideTheScreen) {
  Launch("session_quiet.json");
  struct Placed : NullCanvas {
    using NullCanvas::NullCanvas;
    void DrawText(std::string_view text, Vec3 at, float size, Color, TextAlign) override {
      left = std::min(left, at.x - MeasureText(text, size) / 2);
      right = std::max(right, at.x + MeasureText(text, size) / 2);
    }
    float left = 1e9f, right = -1e9f;
  };
  const World& w = play.world;
  const float halfWidth =
      w.mainCamera.orthographicSize * float(w.screenWidth) / float(w.screenHeight);
  for (const float x : {-halfWidth, -halfWidth + 0.3f, 0.0f, halfWidth - 0.3f, halfWidth}) {
    SCOPED_TRACE(x);
    PointsPopup* popup = PointsPopup::Show(play.world, Vec3{x, 0, 0}, 12345, Color{1, 1, 1, 1});
    Placed canvas(images);
    popup->Draw(canvas);
    EXPECT_GE(canvas.left, w.mainCamera.position.x - halfWidth);
    EXPECT_LE(canvas.right, w.mainCamera.position.x + halfWidth);
    if (x == 0.0f) {
      EXPECT_NEAR((canvas.left + canvas.right) / 2, 0, 0.05f);  // room to spare: not moved
    }
  }
}

// ---- the first lessons ------------------------------------------------------------------------

TEST_F(PlayOverlays, LevelOneTeachesShootingMatchingAndSwappingOneAtATimeAndOnlyOnce) {
  for (const Guide::Type type :
       {Guide::Type::ClickToShoot, Guide::Type::MatchThree, Guide::Type::SwitchBalls}) {
    Guide::SetDone(type, false);
  }
  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  // A keyboard player's shot ends a lesson as a press does, and so does a swap.
  auto press = [this](Input::Key key) {
    play.world.input.KeyPress(key);
    play.world.input.KeyRelease(key);
    play.Step();
  };
  ASSERT_TRUE(play.StepUntil([&] { return DrawnAt("Click to shoot") >= 0; }, 60));
  EXPECT_EQ(DrawnAt(SWAP_HINT), -1);
  press(Input::Key::Space);
  EXPECT_TRUE(Guide::IsDone(Guide::Type::ClickToShoot));
  // The next lesson waits for a pair on the board to point at.
  ASSERT_TRUE(play.StepUntil([&] { return DrawnAt("Match three of a colour") >= 0; }, 60 * 20));
  EXPECT_EQ(DrawnAt("Click to shoot"), -1);
  press(Input::Key::Up);
  EXPECT_TRUE(Guide::IsDone(Guide::Type::MatchThree));
  ASSERT_TRUE(play.StepUntil([&] { return DrawnAt(SWAP_HINT) >= 0; }, 10));
  press(Input::Key::Down);
  EXPECT_TRUE(Guide::IsDone(Guide::Type::SwitchBalls));

  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  play.Step(60 * 3);
  for (const char* lesson : {"Click to shoot", "Match three of a colour", SWAP_HINT}) {
    EXPECT_EQ(DrawnAt(lesson), -1) << lesson;
  }
}

// The boosters lesson waits for the player's first win and comes at the start of the next
// level played; any press ends it for good.
TEST_F(PlayOverlays, BoostersLessonComesOnceAtTheLevelAfterTheFirstWin) {
  constexpr const char* BOOSTERS = "Boosters help when the chain gets close";
  for (const Guide::Type type :
       {Guide::Type::ClickToShoot, Guide::Type::MatchThree, Guide::Type::SwitchBalls}) {
    Guide::SetDone(type, true);
  }
  Guide::SetDone(Guide::Type::UseBoosters, false);
  ASSERT_FALSE(LevelController::HasWonALevel());
  ASSERT_TRUE(play.LaunchLevel(2)) << play.error;
  play.Step(60 * 3);
  EXPECT_EQ(DrawnAt(BOOSTERS), -1) << "before any win";

  MainController::instance->OnWin();
  ASSERT_TRUE(play.StepUntil([&] { return SessionEnded(play.world); }, 60 * 3));
  EXPECT_TRUE(LevelController::HasWonALevel());
  play.Step(30);
  EXPECT_EQ(DrawnAt(BOOSTERS), -1) << "over the won level's window";

  ASSERT_TRUE(play.LaunchLevel(3)) << play.error;
  ASSERT_TRUE(play.StepUntil([&] { return DrawnAt(BOOSTERS) >= 0; }, 60));
  play.world.input.KeyPress(BallShooter::SWAP_KEY);
  play.Step();
  EXPECT_TRUE(Guide::IsDone(Guide::Type::UseBoosters));
  EXPECT_EQ(DrawnAt(BOOSTERS), -1);

  for (const int level : {1, 4}) {
    ASSERT_TRUE(play.LaunchLevel(level)) << play.error;
    play.Step(60 * 3);
    EXPECT_EQ(DrawnAt(BOOSTERS), -1) << "again on level " << level;
  }
}

// ---- the lessons of the special balls ------------------------------------------------------

struct KindCase {
  const char* name;
  const char* fields;  // the record's fields besides its path set and one listed wave
  const char* wave;
  Guide::Type type;
};

class KindLessons : public PlayOverlays, public testing::WithParamInterface<KindCase> {};

// On any level (here 12), the first ball of a new kind to roll onto the board gets its lesson
// pointing at it; a press ends it for good, and the next level with that kind is quiet.
TEST_P(KindLessons, FirstBallOfItsKindGetsItsLessonOnce) {
  const KindCase& c = GetParam();
  const KindGuide* guide = nullptr;
  for (const KindGuide& kind : KIND_GUIDES) {
    Guide::SetDone(kind.type, false);
    guide = kind.type == c.type ? &kind : guide;
  }
  ASSERT_NE(guide, nullptr);
  // Past the first level's lessons and the boosters'.
  for (const Guide::Type done : {Guide::Type::ClickToShoot, Guide::Type::MatchThree,
                                 Guide::Type::SwitchBalls, Guide::Type::UseBoosters}) {
    Guide::SetDone(done, true);
  }
  TempDir dir;
  WriteText(dir / "kind.json", std::string("{") + c.fields +
                                   R"("speed": 3, "paths": "ChainLine", )" +
                                   R"("attacks": [{"listBalls": ")" + c.wave + R"("}]})");
  auto launch = [&] {
    ASSERT_TRUE(LaunchPlayScene(play.world, {12, dir / "kind.json"}, &play.error)) << play.error;
  };
  launch();
  ASSERT_TRUE(play.StepUntil([&] { return DrawnAt(guide->message) >= 0; }, 60 * 15));
  const GameObject* hint = play.world.FindByName(guide->name);
  ASSERT_NE(hint, nullptr);
  if (c.type == Guide::Type::RailCannon) {
    const Vec3 cannon = BallShooter::instance->Root().Position();
    EXPECT_GT(hint->Position().y, cannon.y);
  } else {
    // Over its ball, and still over it a second later as the chain rolls on.
    play.Step(60);
    const Sphere* ball = Tutor::BallFor(c.type);
    ASSERT_NE(ball, nullptr);
    const Vec3 at = ball->gameObject()->Position();
    EXPECT_NEAR(hint->Position().y, at.y + Tutor::HINT_RISE, 0.05);
    EXPECT_LT(std::fabs(hint->Position().x - at.x), 2.0f);
  }
  play.world.input.KeyPress(BallShooter::SWAP_KEY);
  play.Step();
  EXPECT_TRUE(Guide::IsDone(c.type));
  EXPECT_EQ(DrawnAt(guide->message), -1);

  launch();
  play.Step(60 * 8);
  EXPECT_EQ(DrawnAt(guide->message), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindLessons,
    testing::Values(KindCase{"Hidden", "", "1 1 h 2 2 3 3", Guide::Type::HiddenBall},
                    KindCase{"Stone", "", "1 1 u 2 2 3 3", Guide::Type::StoneBall},
                    KindCase{"Black", "", "1 1 b 2 2 3 3", Guide::Type::BlackBall},
                    KindCase{"Iced", "", "1 1 i2 2 2 3 3", Guide::Type::IcedBall},
                    KindCase{"Shielded", "", "1 1 p1 2 2 3 3", Guide::Type::ShieldedBall},
                    KindCase{"Changing",
                             R"("numberChangeColorBallMax": 1, "chanceSpawnChangeColorBall": 1, )"
                             R"("changeColorRate": 2, )",
                             "1 1 2 2 3 3", Guide::Type::ChangingBall},
                    KindCase{"Booster", R"("numberBoosterMax": 1, "chanceSpawnBooster": 1, )",
                             "1 1 2 2 3 3", Guide::Type::BoosterBall},
                    KindCase{"Rail", R"("shooterType": "Up", )", "1 1 2 2 3 3",
                             Guide::Type::RailCannon}),
    [](const auto& info) { return std::string(info.param.name); });
