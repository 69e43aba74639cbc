/*
 * Sets up the play scene and starts a chosen level in it. BuildPlayScene creates the session
 * object, its interface, the cannon, the guides and the explosion feedback, and wires them
 * together. LaunchPlayScene reads and checks a level record first, loads that scene, then hands
 * the record to the session the scene created. The hand-over goes through
 * MainController::instance, so it has to follow the scene load.
 */
#include "scenes/GameScenes.h"

#include <utility>

#include "chain/LevelLoader.h"
#include "chain/MonoUtils.h"
#include "scenes/BossFamilyTemplates.h"
#include "scenes/BossTemplates.h"
#include "scenes/CannonTemplates.h"
#include "scenes/ExplosionFeedback.h"
#include "scenes/GameTemplates.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/ItemTemplates.h"
#include "scenes/MenuScenes.h"
#include "scenes/ScreenSetup.h"
#include "scenes/TeachingGuides.h"
#include "session/CProgress.h"
#include "session/Compliment.h"
#include "session/FooterBooster.h"
#include "session/MainController.h"
#include "session/ShopDialog.h"
#include "shell/GuideController.h"
#include "shell/KeyFocus.h"
#include "shell/LevelController.h"

void RegisterScenes(SceneRegistry& scenes) {
  scenes.Register(HOME_SCENE, "Home", BuildHomeScene);
  scenes.Register(MAP_SCENE, "Map", BuildMapScene);
  scenes.Register(PLAY_SCENE, "Play", BuildPlayScene);
}

void BuildPlayScene(World& world) {
  const ScreenEdges edges = AddScreenFitting(world);
  AddKeyFocus(world, /*onlyInDialogs=*/true);
  auto* utils = world.CreateObject("MonoUtils")->AddComponent<MonoUtils>();
  FillMonoUtils(*utils);
  FillItemNames(*utils);
  FillBossFamilyNames(*utils);
  GameObject* paths = world.CreateObject("SphereControllers");
  GameObject* controller = world.CreateObject("MainController");
  // The session is added before the interface, which is built on the same object; the interface
  // then returns the progress and compliment parts that the session refers to.
  auto* session = controller->AddComponent<MainController>();
  session->sphereControllersObject.Reset(paths);
  const PlayInterface hud = BuildPlayInterface(world, *controller);
  session->progress.Reset(hud.progress);
  session->compliment.Reset(hud.compliment);
  // An empty booster's button sells more.
  FooterBooster::openShop = [] { ShopDialog::Open(ShopDialog::BOOSTER_TAB); };
  world.Instantiate(CANNON_ROOT);
  world.Instantiate(CANNON_BOUND);
  world.Instantiate(CANNON_CREW);
  world.Instantiate(ROCKET_MANAGER);
  world.CreateObject("ExplosionFeedback")->AddComponent<ExplosionFeedback>();
  world.CreateObject("Guides")->AddComponent<GuideController>();
  world.Instantiate(GUIDE_SWITCH_BALLS);
  for (const char* lesson : {GUIDE_CLICK_TO_SHOOT, GUIDE_MATCH_THREE, GUIDE_USE_BOOSTERS}) {
    world.Instantiate(lesson);
  }
  for (const KindGuide& kind : KIND_GUIDES) {
    world.Instantiate(kind.name);
  }
  world.CreateObject("Tutor")->AddComponent<Tutor>();
  // The bars and what stands under the score bar keep to the screen's top and bottom edges on
  // every screen shape.
  for (auto [name, edge] :
       {std::pair{GUIDE_BEAT_BOSS, edges.top}, std::pair{HUD_PAUSE_COUNTDOWN, edges.top},
        std::pair{FOOTER, edges.bottom}}) {
    // If Instantiate gives null, that element is skipped and the others are still placed.
    if (GameObject* element = world.Instantiate(name)) {
      HangFromEdge(*element, *edge);
    }
  }
  if (hud.scoreBar) {
    HangFromEdge(*hud.scoreBar, *edges.top);
  }
}

bool LaunchPlayScene(World& world, const PlayLaunch& launch, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) {
      *error = std::move(message);
    }
    return false;
  };
  const bool fromFile = !launch.levelFile.empty();
  // A given number wins, a file alone counts as level 0, and with neither the stored current level
  // is used. With both, the record still comes from the file and the number only says which level
  // it stands for.
  const int level = launch.level.value_or(fromFile ? 0 : LevelController::GetCurrentLevel());
  const std::filesystem::path source = fromFile ? launch.levelFile : LevelRecordPath(level);
  LevelLoadResult loaded = LoadLevelFile(source);
  if (!loaded.Ok()) {
    return fail(loaded.error);
  }
  // An empty string means no problem was found. Both checks run before the scene load, so a bad
  // record leaves the running scene in place.
  if (const std::string problem = CheckRecordTemplates(*loaded.attacks, world.templates());
      !problem.empty()) {
    return fail(source.string() + ": " + problem);
  }

  world.LoadSceneNow(PLAY_SCENE);
  MainController* session = MainController::instance.Get();
  if (!session) {
    return fail("the play scene has no session controller");
  }
  // A file given without a number leaves the session's levelToPlay as it is; the 0 chosen above is
  // not written there.
  if (launch.level || !fromFile) {
    session->levelToPlay = level;
  }
  // A level asked for here stands for the map's choice: it becomes the current level, which
  // replaying, the next level and everything else that reads the current level follow.
  if (launch.level) {
    LevelController::SetCurrentLevel(*launch.level);
  }
  // Moved only now, after the checks that read it; loaded.attacks must not be used afterwards.
  session->recordToPlay = std::move(*loaded.attacks);
  return true;
}
