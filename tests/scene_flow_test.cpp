// The way in and around the game: home, the level map, the play scene and back, walked headless
// through the same tap path scripts use, and checked through the snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "chain/LevelLoader.h"
#include "engine/Application.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/MenuScenes.h"
#include "scenes/Palette.h"
#include "scenes/ServiceTemplates.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/ControlNames.h"
#include "shell/CorvaneUtils.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/KeyFocus.h"
#include "shell/LevelController.h"
#include "shell/MapController.h"
#include "shell/ScreenFader.h"
#include "shell/UICamera.h"
#include "shell/UiRect.h"
#include "support/LogCapture.h"
#include "support/NullCanvas.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// The whole game headless, started the way the program starts it: the service object, then
// the home scene.
class SceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTemplates(world.templates());
    RegisterScenes(world.scenes());
    Application::ClearQuitRequest();
  }
  void TearDown() override { SetLevelsFolder({}); }

  void Launch() {
    world.Instantiate(SERVICES);
    world.LoadSceneNow(HOME_SCENE);
    Steps(0.1f);
  }

  void Steps(float seconds) {
    for (int i = 0; i < int(seconds * World::FRAMES_PER_SECOND + 0.5f); ++i) {
      world.Step();
    }
  }

  // A tap through the script's path, then time for a faded scene change to finish.
  void Tap(const std::string& name, float seconds = 1) {
    ScriptAction tap;
    tap.kind = ScriptAction::Kind::Tap;
    tap.path = name;
    std::string error;
    ASSERT_TRUE(QueueInput(world, tap, error)) << error << "\n" << Snapshot(world)["controls"];
    Steps(seconds);
  }

  void Back(float seconds = 0.5f) {
    world.input.BackKey();
    Steps(seconds);
  }

  Json State() const { return Snapshot(world); }

  // Level records in a folder of the test's own: Level_1..Level_n copies of a fixture.
  void UseLevels(int count) {
    for (int level = 1; level <= count; ++level) {
      std::filesystem::copy_file(std::filesystem::path(ORB_TEST_DATA_DIR) / "levels/Level_1.json",
                                 levels / ("Level_" + std::to_string(level) + ".json"));
    }
    SetLevelsFolder(levels.Path());
  }

  static Json Dialog(const char* type) { return Json::array({{{"type", type}}}); }

  World world;
  TempDir levels;
};

TEST_F(SceneFlow, HomeToMapToLevelOneToPauseToMenuAndBackToTheMap) {
  Launch();
  Json state = State();
  EXPECT_EQ(state["scene"], Json({{"index", 0}, {"name", "Home"}}));
  EXPECT_EQ(state["rubies"], CurrencyController::DEFAULT_CURRENCY);
  EXPECT_EQ(state["dialogs"], Json::array());

  Tap("Home/Play");
  state = State();
  EXPECT_EQ(state["scene"]["name"], "Map");
  // A fresh data folder: level 1 open and marked, every other level locked.
  ASSERT_EQ(state["map"]["buttons"].size(), CountLevelRecords());
  for (const Json& button : state["map"]["buttons"]) {
    const bool first = button["level"] == 1;
    EXPECT_EQ(button["locked"], !first) << button;
    EXPECT_EQ(button["effect"], first) << button;
    EXPECT_EQ(button["stars"], 0) << button;
  }
  EXPECT_EQ(state["map"]["unlockLevel"], 1);
  EXPECT_EQ(state["dialogs"], Json::array());

  // The second press of the game: level 1 is being played.
  Tap("Map/Level_1");
  state = State();
  EXPECT_EQ(state["scene"]["name"], "Play");
  EXPECT_EQ(state["session"]["level"], 1);
  EXPECT_EQ(state["session"]["status"], "Playing");

  Tap("Play/Pause");
  EXPECT_EQ(State()["dialogs"], Dialog("Pause"));
  Tap("Pause/Menu");
  state = State();
  EXPECT_EQ(state["scene"]["name"], "Map");
  EXPECT_EQ(state["dialogs"], Json::array());
  EXPECT_FALSE(state.contains("session"));
}

TEST_F(SceneFlow, AWinOfLevelOneShowsItsStarsAndOpensLevelTwoOnTheMap) {
  Launch();
  Tap("Home/Play");
  Tap("Map/Level_1");
  MainController* session = MainController::instance.Get();
  ASSERT_TRUE(session);
  ScoreNumber::instance->AddScore(session->attacks.score);
  Steps(1);
  session->isWin = true;
  session->OnComplete();
  Steps(1);
  ASSERT_EQ(State()["dialogs"], Dialog("Complete"));

  Tap("Complete/Map");
  const Json map = State()["map"];
  EXPECT_EQ(map["unlockLevel"], 2);
  EXPECT_EQ(map["buttons"][0],
            Json({{"level", 1}, {"locked", false}, {"stars", 3}, {"effect", false}}));
  EXPECT_EQ(map["buttons"][1],
            Json({{"level", 2}, {"locked", false}, {"stars", 0}, {"effect", true}}));
}

TEST_F(SceneFlow, TheBackKeyAsksToQuitAtHomeAndOnTheMapAndClosesTheQuestionAgain) {
  Launch();
  Back();
  EXPECT_EQ(State()["dialogs"], Dialog("QuitGame"));
  // A second press closes the question instead of asking again.
  Back();
  EXPECT_EQ(State()["dialogs"], Json::array());
  EXPECT_FALSE(Application::IsQuitRequested());

  Tap("Home/Play");
  Back();
  EXPECT_EQ(State()["dialogs"], Dialog("QuitGame"));
  Tap("QuitGame/No");
  EXPECT_EQ(State()["dialogs"], Json::array());
  EXPECT_FALSE(Application::IsQuitRequested());
}

// Arrows walk the controls a tap would reach, each toward the nearest control that way, and
// Enter presses the focused one: home to the map, and a dialog's buttons alone while it is up.
TEST_F(SceneFlow, ArrowsWalkTheFocusAndEnterPressesTheFocusedControl) {
  Launch();
  KeyFocus& focus = *world.FindObjectsOfType<KeyFocus>().front();
  auto press = [&](Input::Key key) {
    world.input.KeyPress(key);
    world.input.KeyRelease(key);
    world.Step();
  };
  auto focused = [&] { return focus.Focused() ? ControlNameOf(*focus.Focused()) : std::string(); };
  auto centre = [&](const std::string& name) { return FindControl(world, name)->center; };
  // Steps toward `name` by the arrow that points at it most, checking each move goes that way.
  auto walkTo = [&](const std::string& name) {
    for (int i = 0; i < 12 && focused() != name; ++i) {
      const Vec3 d = centre(name) - centre(focused());
      const bool sideways = std::fabs(d.x) > std::fabs(d.y);
      const Input::Key key = sideways ? (d.x > 0 ? Input::Key::Right : Input::Key::Left)
                                      : (d.y > 0 ? Input::Key::Up : Input::Key::Down);
      const Vec3 before = centre(focused());
      press(key);
      const Vec3 moved = centre(focused()) - before;
      EXPECT_GT(sideways ? moved.x * d.x : moved.y * d.y, 0) << focused();
    }
    ASSERT_EQ(focused(), name);
  };
  EXPECT_EQ(focused(), "");
  press(Input::Key::Enter);  // nothing focused: nothing pressed
  Steps(0.5f);
  EXPECT_EQ(State()["dialogs"], Json::array());
  press(Input::Key::Down);
  ASSERT_NE(focused(), "");

  Back();
  ASSERT_EQ(State()["dialogs"], Dialog("QuitGame"));
  press(Input::Key::Down);
  ASSERT_EQ(focused().rfind("QuitGame/", 0), 0u) << focused();
  for (const Input::Key key :
       {Input::Key::Left, Input::Key::Right, Input::Key::Up, Input::Key::Down}) {
    press(key);
    EXPECT_EQ(focused().rfind("QuitGame/", 0), 0u) << focused();
  }
  walkTo("QuitGame/No");
  press(Input::Key::Enter);
  Steps(0.5f);
  EXPECT_EQ(State()["dialogs"], Json::array());
  EXPECT_FALSE(Application::IsQuitRequested());

  press(Input::Key::Down);
  walkTo("Home/Play");
  press(Input::Key::Enter);
  Steps(1);
  EXPECT_EQ(State()["scene"]["name"], "Map");
}

// On the map the focus starts on the level to play next and walks the open levels beyond the
// screen: the map scrolls each focused one into view, clear of its bar, where a tap at its
// centre presses it. Enter on a focused level the player has scrolled away plays it.
TEST_F(SceneFlow, TheMapScrollsTheFocusedLevelIntoView) {
  UseLevels(30);
  LevelController::SetUnlockLevel(20);
  CUtils::SetRateGame();  // no rating question in the way
  Launch();
  Tap("Home/Play");
  KeyFocus& focus = *world.FindObjectsOfType<KeyFocus>().front();
  auto press = [&](Input::Key key) {
    world.input.KeyPress(key);
    world.input.KeyRelease(key);
    world.Step();
  };
  auto level = [&] {
    const std::string name = focus.Focused() ? ControlNameOf(*focus.Focused()) : "";
    return name.starts_with("Map/Level_") ? std::stoi(name.substr(10)) : 0;
  };
  // A tap at the focused button's centre would press it.
  auto pressable = [&] {
    const std::optional<Control> shown = FindControl(world, ControlNameOf(*focus.Focused()));
    return shown &&
           Input::TargetAt(world, world.InterfaceToScreen(shown->center * 100)) == focus.Focused();
  };
  press(Input::Key::Down);
  ASSERT_EQ(level(), 20);
  const float entry = State()["map"]["scroll"];
  for (int expected = 19; expected >= 1; --expected) {
    press(Input::Key::Down);
    ASSERT_EQ(level(), expected);
    EXPECT_TRUE(pressable()) << expected;
  }
  EXPECT_GT(State()["map"]["scroll"].get<float>(), entry + 2000);  // scrolled down to the start
  for (int expected = 2; expected <= 20; ++expected) {
    press(Input::Key::Up);
    ASSERT_EQ(level(), expected);
    EXPECT_TRUE(pressable()) << expected;
  }

  world.input.KeyPress(Input::Key::Home);  // the focused level leaves the screen
  world.Step();
  ASSERT_FALSE(FindControl(world, "Map/Level_20"));
  ASSERT_EQ(level(), 20);
  press(Input::Key::Enter);
  Steps(1);
  EXPECT_EQ(State()["scene"]["name"], "Play");
  EXPECT_EQ(LevelController::GetCurrentLevel(), 20);
}

// The focus ring takes the shape of what it marks: a box around the Play button, a circle
// around a round level button, clear of the control either way.
TEST_F(SceneFlow, TheFocusRingFollowsTheShapeOfTheControl) {
  struct RingCatcher : NullCanvas {
    using NullCanvas::NullCanvas;
    std::vector<Vec3> ring;
    void DrawPolyline(const std::vector<Vec3>& points, float, Color) override { ring = points; }
  };
  ImageStore images;
  RingCatcher canvas(images);
  CUtils::SetRateGame();  // no rating question in the way
  Launch();
  // Each scene has a focus and ring of its own.
  auto focused = [&] {
    const PointerTarget* target = world.FindObjectsOfType<KeyFocus>().front()->Focused();
    return target ? ControlNameOf(*target) : std::string();
  };
  auto press = [&](Input::Key key) {
    world.input.KeyPress(key);
    world.input.KeyRelease(key);
    world.Step();
  };
  // The ring's points around the focused control's centre and that control's half size, in
  // interface units.
  auto ringAround = [&](const std::string& name) {
    const std::optional<Control> control = FindControl(world, name);
    EXPECT_TRUE(control && focused() == name) << name;
    canvas.ring.clear();
    world.FindObjectsOfType<FocusRingView>().front()->Draw(canvas);
    std::vector<Vec3> offsets;
    for (const Vec3& p : canvas.ring) {
      offsets.push_back(p - control->center * UI_UNITS_PER_WORLD_UNIT);
    }
    return std::pair{offsets, control->halfSize * UI_UNITS_PER_WORLD_UNIT};
  };

  press(Input::Key::Down);
  for (int i = 0; i < 8 && focused() != "Home/Play"; ++i) {
    press(Input::Key::Up);
  }
  const auto [box, button] = ringAround("Home/Play");
  ASSERT_EQ(box.size(), 5u);
  for (const Vec3& p : box) {
    EXPECT_GT(std::fabs(p.x), button.x) << "a corner outside the button";
    EXPECT_GT(std::fabs(p.y), button.y) << "a corner outside the button";
  }

  Tap("Home/Play");
  press(Input::Key::Down);
  const auto [circle, level] = ringAround("Map/Level_1");
  ASSERT_GT(circle.size(), 16u);
  for (const Vec3& p : circle) {
    EXPECT_NEAR(p.Length(), circle.front().Length(), 0.01f * circle.front().Length()) << "round";
    EXPECT_GT(p.Length(), level.x) << "clear of the button";
  }
}

TEST_F(SceneFlow, YesToTheQuitQuestionSavesAndQuits) {
  TempDir data;
  ASSERT_TRUE(PrefStore::Instance().Open(data / "prefs.json"));
  Launch();
  Tap("Home/Quit");
  EXPECT_EQ(State()["dialogs"], Dialog("QuitGame"));
  LevelController::SetCurrentLevel(3);
  Tap("QuitGame/Yes");
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_NE(ReadText(data / "prefs.json").find("current_level"), std::string::npos);
}

TEST_F(SceneFlow, TheOptionsSwitchesApplyAndAreStored) {
  Launch();
  ColorSymbols::enabled = false;
  Tap("Home/Music", 0.2f);
  Tap("Home/Sound", 0.2f);
  Tap("Home/Symbols", 0.2f);
  Tap("Home/FullScreen", 0.2f);
  EXPECT_FALSE(CPlayerPrefs::GetBool("music_enabled", true));
  EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
  EXPECT_TRUE(CPlayerPrefs::GetBool("colour_symbols", false));
  EXPECT_TRUE(ColorSymbols::enabled);
  EXPECT_TRUE(CPlayerPrefs::GetBool("full_screen", false));
  EXPECT_TRUE(Application::IsFullscreen());
  Application::SetFullscreen(false);
}

TEST_F(SceneFlow, ScreenFaderFadesOutLoadsAndFadesBackIn) {
  Launch();
  ScreenFader* fader = ScreenFader::instance.Get();
  ASSERT_TRUE(fader && fader->image);
  EXPECT_FALSE(fader->image->ActiveSelf());

  CUtils::LoadScene(MAP_SCENE, true);
  EXPECT_TRUE(fader->image->ActiveSelf());
  Steps(0.3f);
  EXPECT_EQ(world.ActiveScene(), HOME_SCENE);
  Steps(0.1f);
  EXPECT_EQ(world.ActiveScene(), MAP_SCENE);
  EXPECT_TRUE(fader->image->ActiveSelf());  // fading back in
  Steps(0.4f);
  EXPECT_FALSE(fader->image->ActiveSelf());
  EXPECT_EQ(ScreenFader::instance.Get(), fader);  // the service object survived the load

  // Without the fader the scene changes at the end of the frame.
  CUtils::LoadScene(HOME_SCENE, false);
  world.Step();
  EXPECT_EQ(world.ActiveScene(), HOME_SCENE);
  EXPECT_FALSE(fader->image->ActiveSelf());

  LogCapture log;
  CUtils::LoadScene(7, true);
  Steps(0.5f);
  EXPECT_EQ(world.ActiveScene(), HOME_SCENE);
  EXPECT_FALSE(fader->image->ActiveSelf());
  ASSERT_EQ(log.messages.size(), 1u);
}

// A scene change started after the fader's animator has ticked (a delayed task, or between
// frames as here) fades a frame behind the clock: the load still waits for a fully dark
// screen, so no frame of the new scene shows through the fade. Through a tap it is in step.
TEST_F(SceneFlow, TheSceneLoadsOnlyOnceTheScreenIsFullyDark) {
  Launch();
  for (const bool byTap : {false, true}) {
    SCOPED_TRACE(byTap ? "by a tap" : "between frames");
    const auto* look = ScreenFader::instance->image->GetComponent<ScreenFaderLook>();
    if (byTap) {
      ScriptAction tap;
      tap.kind = ScriptAction::Kind::Tap;
      tap.path = "Home/Play";
      std::string error;
      ASSERT_TRUE(QueueInput(world, tap, error)) << error;
    } else {
      CUtils::LoadScene(MAP_SCENE, true);
    }
    int frames = 0;
    while (world.ActiveScene() == HOME_SCENE && frames < 60) {
      world.Step();
      ++frames;
    }
    ASSERT_EQ(world.ActiveScene(), MAP_SCENE);
    EXPECT_EQ(look->Opacity(), 1.0f);
    EXPECT_LE(frames, int(std::ceil(ScreenFader::DURATION * World::FRAMES_PER_SECOND)) + 1);
    Steps(1);
    EXPECT_FALSE(ScreenFader::instance->image->ActiveSelf());
    world.LoadSceneNow(HOME_SCENE);
    Steps(0.1f);
  }
}

// Notes the board-sized images it is asked to get ready and to draw, by generation; draws
// nothing.
class BoardNotingCanvas : public NullCanvas {
 public:
  using NullCanvas::NullCanvas;
  void PrepareImage(ImageId image) override { Note(image, prepared); }
  void DrawImage(ImageId image, Vec3, float, float, float, Color) override { Note(image, drawn); }

  std::vector<std::uint64_t> prepared, drawn;

 private:
  void Note(ImageId image, std::vector<std::uint64_t>& into) const {
    const ImageStore::Image* found = Images().Find(image);
    if (found && found->repaint && found->width >= 100) {
      into.push_back(found->generation);
    }
  }
};

// The next level's board is painted before the frame that first draws it, whichever way the
// play scene comes (at once from the map, through the fader, or from a press held on the map
// before it lifts), for each kind of board: the first board drawn is the one got ready, and
// no other is painted.
TEST_F(SceneFlow, TheNextLevelsBoardIsGotReadyBeforeItIsFirstDrawn) {
  enum class Way { AtOnce, Fader, HeldPress };
  const struct {
    int level;
    Way way;
  } cases[] = {{1, Way::AtOnce}, {10, Way::Fader},  {25, Way::AtOnce},
               {31, Way::Fader}, {45, Way::AtOnce}, {46, Way::HeldPress}};
  LevelController::SetUnlockLevel(46);  // not a level that asks for a rating
  Launch();
  Tap("Home/Play");
  ImageStore images;
  BoardNotingCanvas canvas(images);
  std::vector<Drawable*> drawables;
  const auto drawnFrames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      world.Step();
      world.CollectDrawables(drawables);
      for (Drawable* drawable : drawables) {
        drawable->Draw(canvas);
      }
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    canvas.prepared.clear();
    canvas.drawn.clear();
    if (c.way == Way::HeldPress) {
      const std::optional<Control> button =
          FindControl(world, "Map/Level_" + std::to_string(c.level));
      ASSERT_TRUE(button);
      const Vec3 at = world.InterfaceToScreen(button->center * UI_UNITS_PER_WORLD_UNIT);
      world.input.PointerDown(at.x, at.y);
      drawnFrames(3);
      EXPECT_FALSE(canvas.prepared.empty()) << "nothing got ready while the press was held";
      world.input.PointerUp(at.x, at.y);
    } else {
      LevelController::SetCurrentLevel(c.level);
      CUtils::LoadScene(PLAY_SCENE, c.way == Way::Fader);
    }
    drawnFrames(60);
    ASSERT_EQ(world.ActiveScene(), PLAY_SCENE);
    ASSERT_FALSE(canvas.prepared.empty()) << "nothing got ready";
    ASSERT_FALSE(canvas.drawn.empty()) << "no board drawn";
    EXPECT_EQ(canvas.drawn.front(), canvas.prepared.front());
    EXPECT_EQ(canvas.drawn.back(), canvas.prepared.front()) << "painted again";
    CUtils::LoadScene(MAP_SCENE, false);
    world.Step();
  }
}

TEST_F(SceneFlow, EveryVisitIsCountedAndCreditedRubiesFeedTheLeaderboardScore) {
  Launch();
  Tap("Home/Play");
  EXPECT_EQ(MapController::instance->numofEnterScene, 1);
  Tap("Map/Home");
  Tap("Home/Play");
  EXPECT_EQ(MapController::instance->numofEnterScene, 2);
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Map"), 2);
  EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home"), 2);

  CurrencyController::CreditBalance(25);
  CurrencyController::DebitBalance(5);
  CurrencyController::CreditBalance(3);
  EXPECT_EQ(CUtils::GetLeaderboardScore(), 28);
  EXPECT_EQ(State()["rubies"], CurrencyController::DEFAULT_CURRENCY + 23);
}

// ---- the map --------------------------------------------------------------------------------

TEST(MapRating, AsksAtLevelFourAndEveryFifthFromTenOnceHalfAnHourHasPassed) {
  const struct {
    int unlockLevel;
    double sinceLastNo;
    bool asks;
  } cases[] = {
      {1, 1e9, false},  {3, 1e9, false}, {4, 1e9, true},  {5, 1e9, false}, {6, 1e9, false},
      {7, 1e9, false},  {10, 1e9, true}, {15, 1e9, true}, {20, 1e9, true}, {21, 1e9, false},
      {4, 1800, false}, {4, 1801, true}, {10, 60, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapController::ShouldAskRate(c.unlockLevel, 1e9 + 5000, 1e9 + 5000 - c.sinceLastNo),
              c.asks)
        << c.unlockLevel << " " << c.sinceLastNo;
  }
}

TEST_F(SceneFlow, UnlockedLevelFourAsksForARatingOnEntryUnlessRecentlyDeclined) {
  LevelController::SetUnlockLevel(4);
  Launch();
  Tap("Home/Play");
  EXPECT_EQ(State()["dialogs"], Dialog("Rate"));

  Corvane::Utils::SetAskRateTime();  // what the rating dialog's "no" stores
  Tap("Rate/No");
  EXPECT_EQ(State()["dialogs"], Json::array());
  Tap("Map/Home");
  Tap("Home/Play");
  EXPECT_EQ(State()["dialogs"], Json::array());
}

TEST_F(SceneFlow, AMissingRatingOrShopTemplateIsLoggedAndTheMapCarriesOn) {
  // Templates that hold no dialog, as a scene without them would be.
  for (const char* name : {DIALOG_RATE, DIALOG_SHOP}) {
    world.templates().Register(name, [](World& w) { return w.CreateObject("Broken"); });
  }
  LevelController::SetUnlockLevel(4);
  LogCapture log;
  Launch();
  Tap("Home/Play");
  Tap("Map/Shop");
  EXPECT_EQ(State()["dialogs"], Json::array());
  EXPECT_EQ(log.messages.size(), 2u);
  Tap("Map/Level_4");
  EXPECT_EQ(State()["scene"]["name"], "Play");
}

TEST_F(SceneFlow, TheMapGrowsWithTheRecordsAndScrollsTheUnlockedLevelIntoView) {
  UseLevels(100);
  LevelController::SetUnlockLevel(40);
  CUtils::SetRateGame();  // no rating question in the way
  Launch();
  Tap("Home/Play");
  Json map = State()["map"];
  ASSERT_EQ(map["buttons"].size(), 100u);
  EXPECT_EQ(map["buttons"][38]["stars"], 1);   // no stars stored shows one
  EXPECT_FALSE(map["buttons"][39]["effect"]);  // a tenth level carries no mark
  EXPECT_TRUE(map["buttons"][40]["locked"]);
  EXPECT_GT(map["maxScroll"].get<float>(), 10000);

  // The unlocked level sits 0.6 of the half-height above the bottom of the screen.
  const float half = UICamera::instance->height;
  auto controlY = [this](const std::string& name) {
    const Json state = State();
    for (const Json& control : state["controls"]) {
      if (control["name"] == name) {
        return control["y"].get<float>();
      }
    }
    ADD_FAILURE() << name << " is not on screen";
    return 0.0f;
  };
  EXPECT_NEAR(controlY("Map/Level_40"), -half + 0.6f * half, 0.01f);

  world.input.KeyPress(Input::Key::End);
  world.Step();
  EXPECT_FLOAT_EQ(State()["map"]["scroll"], -map["maxScroll"].get<float>());
  world.input.KeyPress(Input::Key::Home);
  world.Step();
  EXPECT_FLOAT_EQ(State()["map"]["scroll"], 0);
  world.input.KeyPress(Input::Key::PageUp);
  world.Step();
  EXPECT_FLOAT_EQ(State()["map"]["scroll"], -2 * half * 100 * MapController::PAGE_FRACTION);
  world.input.Wheel(-1);
  world.Step();
  EXPECT_FLOAT_EQ(State()["map"]["scroll"],
                  -2 * half * 100 * MapController::PAGE_FRACTION + MapController::WHEEL_STEP);
}

TEST_F(SceneFlow, AnUnlockedLevelBeyondTheLastButtonScrollsToTheEnd) {
  UseLevels(30);
  LevelController::SetUnlockLevel(99);
  Launch();
  Tap("Home/Play");
  const Json map = State()["map"];
  EXPECT_FLOAT_EQ(map["scroll"], -map["maxScroll"].get<float>());
  EXPECT_FALSE(map["buttons"][29]["locked"]);
  EXPECT_FALSE(map["buttons"][29]["effect"]);
}

TEST_F(SceneFlow, DraggingScrollsTheMapAndADragThatEndsOnAButtonPlaysNothing) {
  UseLevels(20);
  LevelController::SetUnlockLevel(10);
  CUtils::SetRateGame();  // no rating question in the way
  Launch();
  Tap("Home/Play");
  const float before = State()["map"]["scroll"];
  // A press on the lowest level button on screen, dragged 300 pixels down.
  Vec3 at;
  const Json state = State();
  for (const Json& control : state["controls"]) {
    if (control["name"].get<std::string>().starts_with("Map/Level_")) {
      at =
          world.InterfaceToScreen(Vec3(control["x"].get<float>(), control["y"].get<float>()) * 100);
      break;
    }
  }
  world.input.PointerDown(at.x, at.y);
  world.Step();
  world.input.PointerMove(at.x, at.y + 150);
  world.Step();
  world.input.PointerMove(at.x, at.y + 300);
  world.Step();
  world.input.PointerUp(at.x, at.y + 300);
  Steps(0.5f);
  const Json after = State();
  EXPECT_EQ(after["scene"]["name"], "Map");
  EXPECT_LT(after["map"]["scroll"].get<float>(), before - 100);
}

TEST_F(SceneFlow, ABrokenLevelRecordBringsThePlayerBackToTheMapWithItsMessage) {
  UseLevels(1);
  WriteText(levels / "Level_2.json", "{ \"speed\": ");
  LevelController::SetUnlockLevel(2);
  LogCapture log;
  Launch();
  Tap("Home/Play");
  Tap("Map/Level_2");
  const Json state = State();
  EXPECT_EQ(state["scene"]["name"], "Map");
  EXPECT_EQ(state["dialogs"], Dialog("Ok"));
  ASSERT_FALSE(log.messages.empty());
  EXPECT_NE(log.messages[0].find("Level_2.json"), std::string::npos) << log.messages[0];

  Tap("Ok/OK");
  EXPECT_EQ(State()["dialogs"], Json::array());
  Tap("Map/Level_1");
  EXPECT_EQ(State()["scene"]["name"], "Play");
}

TEST_F(SceneFlow, AMapWithoutLevelRecordsSaysSo) {
  SetLevelsFolder(levels.Path());
  Launch();
  Tap("Home/Play");
  EXPECT_EQ(State()["map"]["buttons"], Json::array());
  EXPECT_TRUE(world.FindByName("NoLevels"));
  EXPECT_FLOAT_EQ(State()["map"]["scroll"], 0);
}

TEST(ScriptTap, NeedsANameAndReportsAControlThatIsNotOnScreen) {
  Script script;
  std::string error;
  EXPECT_FALSE(Script::Parse("3 tap\n", script, error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  ASSERT_TRUE(Script::Parse("3 tap Home/Play\n", script, error)) << error;
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].path, "Home/Play");

  World world;
  EXPECT_FALSE(QueueInput(world, script.actions[0], error));
  EXPECT_NE(error.find("Home/Play"), std::string::npos) << error;
}

}  // namespace
