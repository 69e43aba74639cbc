/*
 * Checks how the cameras, canvases, cover bars and tall-screen fixers react to the size of the
 * screen. A test sets screenWidth and screenHeight on its own World, adds components and usually
 * calls Step, then reads the results from the components or from the world's camera states. The
 * cameras come first: they turn the screen size into a fit and a virtual size in interface units,
 * which the canvas and cover tests then see as rectangle sizes and margins. The tall-screen tests
 * need no camera, as those fixers work from the rounded height to width ratio.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "shell/CCamera.h"
#include "shell/CanvasRefiner.h"
#include "shell/Cover.h"
#include "shell/TallScreenFixers.h"
#include "shell/UICamera.h"
#include "shell/UiRect.h"

namespace {

// Set the screen size on the world before calling this when the first fit matters: the zero-size
// test reads the fit straight after the call, with no Step between.
UICamera* AddInterfaceCamera(World& world) {
  return world.CreateObject("UI Camera")->AddComponent<UICamera>();
}

// width and height are half the fitted design area in world units, at 100 interface units each:
// 1080 / 2 / 100 = 5.4. orthographicSize is half the visible height, so it exceeds height once
// there are margins above and below. virtualWidth and virtualHeight are the whole visible area in
// interface units, margins included.
struct PortraitCase {
  int screenWidth, screenHeight;
  float width, height, orthographicSize, virtualWidth, virtualHeight;
  bool sides, above, below;  // cover bars shown
};

class PortraitFit : public testing::TestWithParam<PortraitCase> {};

// The game's design range: width 1080, heights 1920 to 2340.
TEST_P(PortraitFit, KeepsTheDesignAreaVisible) {
  const PortraitCase& c = GetParam();
  World world;
  world.screenWidth = c.screenWidth;
  world.screenHeight = c.screenHeight;
  UICamera* camera = AddInterfaceCamera(world);
  GameObject* cover = world.CreateObject("Cover");
  // Bars start with no width and a height of 400, as children of the cover object. Their active
  // flags are what the test reads later.
  auto bar = [&](const char* name) {
    return Ref<UiRect>(world.CreateObject(name, cover)->AddComponent<UiRect>(0.0f, 400.0f));
  };
  auto* bars = cover->AddComponent<Cover>();
  bars->left = bar("Left");
  bars->right = bar("Right");
  bars->above = bar("Above");
  bars->below = bar("Below");
  // The bars are assigned after Cover was added, so their state is checked only after a frame has
  // run with them in place.
  world.Step();

  EXPECT_TRUE(camera->matchWidth);
  // In portrait the aspect is height over width, so the range is about 1.778 to 2.167. A 1080 x
  // 2400 screen gives 2.222 and is clamped: height stays at 2340 / 200 = 11.7 while
  // orthographicSize grows to 12.
  EXPECT_FLOAT_EQ(camera->minAspect, 1920.0f / 1080);
  EXPECT_FLOAT_EQ(camera->maxAspect, 2340.0f / 1080);
  EXPECT_NEAR(camera->width, c.width, 1e-4);
  EXPECT_NEAR(camera->height, c.height, 1e-4);
  EXPECT_NEAR(world.uiCamera.orthographicSize, c.orthographicSize, 1e-4);
  EXPECT_NEAR(camera->virtualWidth, c.virtualWidth, 0.01);
  EXPECT_NEAR(camera->virtualHeight, c.virtualHeight, 0.01);
  // The main camera is untouched by the interface camera.
  EXPECT_FLOAT_EQ(world.mainCamera.orthographicSize, CameraState{}.orthographicSize);

  // Both sides share one expectation because the side margins are equal. Above and below are
  // separate: at 2400 the margins are (2400 - 2340) / 2 = 30 and just the lower bar shows, at 3000
  // they are 330 and both do.
  EXPECT_EQ(bars->left->gameObject()->ActiveSelf(), c.sides);
  EXPECT_EQ(bars->right->gameObject()->ActiveSelf(), c.sides);
  EXPECT_EQ(bars->above->gameObject()->ActiveSelf(), c.above);
  EXPECT_EQ(bars->below->gameObject()->ActiveSelf(), c.below);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PortraitFit,
    testing::Values(
        // Phone at 2:1: the design width fills the screen, no margins.
        PortraitCase{1080, 2160, 5.4f, 10.8f, 10.8f, 1080, 2160, false, false, false},
        // Tablet at 4:3, below the smallest aspect: side margins of 180 each.
        PortraitCase{1536, 2048, 5.4f, 9.6f, 9.6f, 1440, 1920, true, false, false},
        // The default window, exactly the smallest aspect.
        PortraitCase{540, 960, 5.4f, 9.6f, 9.6f, 1080, 1920, false, false, false},
        // Taller than the range: the camera grows, thin margins above and below.
        PortraitCase{1080, 2400, 5.4f, 11.7f, 12.0f, 1080, 2400, false, false, true},
        // Far taller: the top margin passes 300 and its bar shows too.
        PortraitCase{1080, 3000, 5.4f, 11.7f, 15.0f, 1080, 3000, false, true, true}));

// Landscape swaps the roles: height is fixed at 1080, width may range from 1920 to 2340, and
// aspects are width over height. This camera drives mainCamera, where the UICamera tests look at
// uiCamera.
TEST(LandscapeFit, FixedHeightWithWidthRange) {
  World world;
  world.screenWidth = 2048;
  world.screenHeight = 1536;
  GameObject* obj = world.CreateObject("Camera");
  auto* camera = obj->AddComponent<CCamera>();
  camera->landscape = true;
  camera->minWidth = 1920;
  camera->maxWidth = 2340;
  camera->minHeight = camera->maxHeight = 1080;
  // SetUp has to follow the assignments above, since it derives the aspects and the fit from them
  // and the checks come before any Step.
  camera->SetUp();

  EXPECT_FALSE(camera->matchWidth);
  EXPECT_FLOAT_EQ(camera->minAspect, 1920.0f / 1080);
  EXPECT_FLOAT_EQ(camera->maxAspect, 2340.0f / 1080);
  // 4:3 is narrower than the range: the design width decides the camera.
  EXPECT_NEAR(camera->height, 5.4f, 1e-4);
  EXPECT_NEAR(camera->width, 9.6f, 1e-4);
  // Half the design width is 9.6, and 9.6 / (2048 / 1536) = 7.2. Twice that, at 100 units each, is
  // the virtual height of 1440.
  EXPECT_NEAR(world.mainCamera.orthographicSize, 7.2f, 1e-4);
  EXPECT_NEAR(camera->virtualHeight, 1440, 0.01);
  EXPECT_NEAR(camera->virtualWidth, 1920, 0.01);

  // An aspect of 2 lies inside the range, so the height decides again: the size returns to 5.4 and
  // the width becomes 5.4 * 2 = 10.8.
  world.screenWidth = 2160;
  world.screenHeight = 1080;
  world.Step();
  EXPECT_NEAR(camera->width, 10.8f, 1e-4);
  EXPECT_NEAR(world.mainCamera.orthographicSize, 5.4f, 1e-4);
}

TEST(ScreenFit, RefitsOnceOnTheFrameAfterAResize) {
  World world;
  UICamera* camera = AddInterfaceCamera(world);
  int raised = 0;
  // Subscribed after the camera was added, so the count covers refits made by later frames and not
  // the first fit.
  const Subscription counting = camera->onScreenSizeChanged.Subscribe([&] { ++raised; });
  world.Step();
  world.Step();
  EXPECT_EQ(raised, 0);  // unchanged screen: no refit

  // A rotation to landscape proportions: wider than the design, side margins.
  world.screenWidth = 960;
  world.screenHeight = 540;
  EXPECT_NEAR(world.uiCamera.orthographicSize, 9.6f, 1e-4);  // not before the next frame
  world.Step();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(camera->screenWidth, 960);
  // The design height of 1920 still fills the screen, which makes the visible width 1920 * 960 /
  // 540, about 3413 units.
  EXPECT_NEAR(camera->virtualWidth, 1920 * 960.0f / 540, 0.05);
  world.Step();
  EXPECT_EQ(raised, 1);
}

// Dividing zero by zero would give NaN and spread into each value derived from the aspect.
// isfinite rejects NaN as well as infinity.
TEST(ScreenFit, ZeroSizedScreenDoesNotBreakTheFit) {
  World world;
  world.screenWidth = 0;
  world.screenHeight = 0;
  UICamera* camera = AddInterfaceCamera(world);
  EXPECT_TRUE(std::isfinite(world.uiCamera.orthographicSize));
  EXPECT_TRUE(std::isfinite(camera->virtualWidth));
}

TEST(ScreenFit, InterfaceCameraRegistersAndIsForgottenWithItsObject) {
  World world;
  UICamera* camera = AddInterfaceCamera(world);
  EXPECT_EQ(UICamera::instance.Get(), camera);
  world.DestroyImmediate(camera->gameObject());
  // The static instance must turn false with the object, or later users would follow a dangling
  // pointer. The local camera pointer is no longer usable here either.
  EXPECT_FALSE(UICamera::instance);
}

// Two canvases outlive the scene load: the full-screen one takes the whole visible area, the other
// stays within the design range. At 768 x 1024 that is 1440 x 1920 against 1080 x 1920.
TEST(CanvasRefiner, FollowsRefitsAndSceneLoads) {
  World world;
  world.scenes().Register(0, "first", [](World& w) { AddInterfaceCamera(w); });
  world.scenes().Register(1, "second", [](World& w) { AddInterfaceCamera(w); });
  world.LoadSceneNow(0);
  GameObject* canvasObject = world.CreateObject("Canvas");
  canvasObject->dontDestroyOnLoad = true;
  auto* rect = canvasObject->AddComponent<UiRect>();
  auto* full = canvasObject->AddComponent<CanvasRefiner>();
  full->isFullScreen = true;
  GameObject* designObject = world.CreateObject("Design canvas");
  designObject->dontDestroyOnLoad = true;
  auto* designRect = designObject->AddComponent<UiRect>();
  designObject->AddComponent<CanvasRefiner>();
  world.Step();
  EXPECT_FLOAT_EQ(rect->width, 1080);
  EXPECT_FLOAT_EQ(rect->height, 1920);

  world.screenWidth = 768;
  world.screenHeight = 1024;
  world.Step();
  EXPECT_NEAR(rect->width, 1440, 0.01);
  EXPECT_NEAR(rect->height, 1920, 0.01);
  EXPECT_NEAR(designRect->width, 1080, 0.01);
  EXPECT_NEAR(designRect->height, 1920, 0.01);

  // The next scene brings its own interface camera; the canvas follows that one.
  world.LoadSceneNow(1);
  // The screen changes after the load, so the new sizes have to come from a fit made with the
  // second scene loaded.
  world.screenWidth = 1080;
  world.screenHeight = 2400;
  world.Step();
  EXPECT_NEAR(rect->width, 1080, 0.01);
  EXPECT_NEAR(rect->height, 2400, 0.01);
  EXPECT_NEAR(designRect->height, 2340, 0.01);
}

// above and below stay unset here, so Cover has to work with the side bars alone.
TEST(Cover, SideBarsWidenToTheMarginThenCoverAnyMargin) {
  World world;
  world.screenWidth = 1536;
  world.screenHeight = 2048;
  AddInterfaceCamera(world);
  GameObject* obj = world.CreateObject("Cover");
  auto* cover = obj->AddComponent<Cover>();
  cover->left = world.CreateObject("Left", obj)->AddComponent<UiRect>(0.0f, 1920.0f);
  cover->right = world.CreateObject("Right", obj)->AddComponent<UiRect>(0.0f, 1920.0f);
  world.Step();
  EXPECT_NEAR(cover->left->width, 180, 0.01);
  EXPECT_NEAR(cover->right->width, 180, 0.01);
  EXPECT_FLOAT_EQ(cover->left->height, 1920);  // heights stay as authored

  // A narrower margin: the bars are already wide enough and take the fixed width.
  world.screenWidth = 1200;
  world.Step();
  EXPECT_FLOAT_EQ(cover->left->width, 800);
  EXPECT_FLOAT_EQ(cover->right->width, 800);
}

TEST(TallScreen, RatioIsRoundedToTwoDecimalsHalfToEven) {
  struct Case {
    int w, h;
    double r;
  };
  // 9 / 8 = 1.125 and 11 / 8 = 1.375 are exact in binary and so true ties: one goes down to 1.12,
  // the other up to 1.38, both to an even last digit. A width of zero gives 0 instead of a
  // division by zero.
  for (const Case& c :
       {Case{1080, 2160, 2.0}, Case{1080, 1920, 1.78}, Case{1536, 2048, 1.33}, Case{8, 9, 1.12},
        Case{8, 11, 1.38}, Case{1125, 2436, 2.17}, Case{0, 100, 0.0}}) {
    EXPECT_EQ(TallScreenFixer::ScreenRatio(c.w, c.h), c.r) << c.w << " x " << c.h;
  }
}

// Screen heights for a width of 1080 and whether their rounded ratio reaches 2.
class TallScreenMoves : public testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(TallScreenMoves, OnlyScreensAtLeastTwiceAsTallMoveTheElements) {
  const auto [height, tall] = GetParam();
  World world;
  world.screenWidth = 1080;
  world.screenHeight = height;
  struct Expect {
    GameObject* obj;
    Vec3 tallPosition;
  };
  // Differs from all the tall positions below, so a fixer that moves its element can't be mistaken
  // for one that leaves it alone.
  const Vec3 authored{7, 7, 0};
  std::vector<Expect> expected;
  // Generic because the fixers are unrelated types to this lambda. The authored position is
  // written before the first Step, so a move made in that frame is not overwritten.
  auto add = [&](auto* fixer, Vec3 position) {
    fixer->gameObject()->SetLocalPosition(authored);
    expected.push_back({fixer->gameObject(), position});
  };
  auto object = [&] { return world.CreateObject("element"); };
  // The tall positions are interface units; objects are placed in world units.
  auto inWorld = [](Vec3 ui) { return ui / UI_UNITS_PER_WORLD_UNIT; };
  add(object()->AddComponent<iPhonex>(), inWorld({5, 590, 0}));
  add(object()->AddComponent<XFooter>(), inWorld({0, -630, 0}));
  add(object()->AddComponent<Footer>(), inWorld({0, -575, 0}));
  add(object()->AddComponent<logo>(), inWorld({1, 120, 0}));
  add(object()->AddComponent<ShopUi>(), inWorld({235, 1081, 0}));
  add(object()->AddComponent<BackUi>(), inWorld({-225, 1081, 0}));
  // These two expect the authored position on tall screens as well.
  add(object()->AddComponent<iPad_Map>(), authored);
  add(object()->AddComponent<iPad_Play>(), authored);
  world.Step();
  for (const Expect& e : expected) {
    EXPECT_EQ(e.obj->LocalPosition(), tall ? e.tallPosition : authored) << height;
  }
}

// 2155 / 1080 is 1.995..., which rounds up to 2.
INSTANTIATE_TEST_SUITE_P(Heights, TallScreenMoves,
                         testing::Values(std::pair{1920, false}, std::pair{2154, false},
                                         std::pair{2155, true}, std::pair{2160, true},
                                         std::pair{2340, true}));

TEST(TallScreen, MenuBackgroundStretchesOnTallScreensAndTablets) {
  struct Case {
    int w, h;
    Vec3 scale;
  };
  // The ratios are 2.0, 1.33 and 1.78: the first narrows and heightens the background, the second
  // enlarges both axes, and the last leaves the scale at 1.
  for (const Case& c : {Case{1080, 2160, {0.9f, 1.2f, 1}}, Case{1536, 2048, {1.2f, 1.2f, 1}},
                        Case{1080, 1920, {1, 1, 1}}}) {
    World world;
    world.screenWidth = c.w;
    world.screenHeight = c.h;
    GameObject* bg = world.CreateObject("MenuBg");
    bg->AddComponent<X_MenuBg>();
    world.Step();
    EXPECT_NEAR(bg->LocalScale().x, c.scale.x, 1e-6) << c.w << " x " << c.h;
    EXPECT_NEAR(bg->LocalScale().y, c.scale.y, 1e-6) << c.w << " x " << c.h;
    EXPECT_EQ(bg->LocalScale().z, c.scale.z);
  }
}

TEST(TallScreen, FixersWriteTheScreenToTheLog) {
  std::vector<std::string> lines;
  // The sink writes into a local vector, so it has to be removed before lines goes out of scope.
  // The message is copied because a string_view doesn't own its text.
  Log::SetSink([&](Log::Level, std::string_view m) { lines.emplace_back(m); });
  {
    World world;
    world.screenWidth = 1080;
    world.screenHeight = 2160;
    world.CreateObject("x")->AddComponent<iPhonex>();
    world.CreateObject("f")->AddComponent<XFooter>();
    world.CreateObject("bg")->AddComponent<X_MenuBg>();
    world.Step();
  }
  Log::SetSink({});
  // The comparison is exact, so order counts: the fixers log in the order they were created, and
  // any further message during the world's life fails the test.
  const std::vector<std::string> expected = {"screenWidth1080", "screenHeight2160", "IphoneX",
                                             "screenWidth1080", "screenHeight2160", "XFooter",
                                             "TileManHinh2"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
