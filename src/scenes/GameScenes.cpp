#include "scenes/GameScenes.h"

#include "chain/LevelLoader.h"
#include "chain/MonoUtils.h"
#include "scenes/CannonTemplates.h"
#include "scenes/GameTemplates.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/ItemTemplates.h"
#include "scenes/ScreenSetup.h"
#include "session/CProgress.h"
#include "session/Compliment.h"
#include "session/MainController.h"
#include "shell/LevelController.h"

void RegisterScenes(SceneRegistry& scenes) {
  scenes.Register(PLAY_SCENE, "Play", BuildPlayScene);
}

void BuildPlayScene(World& world) {
  AddScreenFitting(world);
  auto* utils = world.CreateObject("MonoUtils")->AddComponent<MonoUtils>();
  FillMonoUtils(*utils);
  FillItemNames(*utils);
  GameObject* paths = world.CreateObject("SphereControllers");
  GameObject* controller = world.CreateObject("MainController");
  auto* session = controller->AddComponent<MainController>();
  session->sphereControllersObject.Reset(paths);
  const PlayInterface hud = BuildPlayInterface(world, *controller);
  session->progress.Reset(hud.progress);
  session->compliment.Reset(hud.compliment);
  world.Instantiate(CANNON_ROOT);
  world.Instantiate(CANNON_BOUND);
  world.Instantiate(CANNON_CREW);
  world.Instantiate(FOOTER);
}

bool LaunchPlayScene(World& world, const PlayLaunch& launch, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) {
      *error = std::move(message);
    }
    return false;
  };
  const bool fromFile = !launch.levelFile.empty();
  const int level = launch.level.value_or(fromFile ? 0 : LevelController::GetCurrentLevel());
  const std::filesystem::path source = fromFile ? launch.levelFile : LevelRecordPath(level);
  LevelLoadResult loaded = LoadLevelFile(source);
  if (!loaded.Ok()) {
    return fail(loaded.error);
  }
  if (const std::string problem = CheckRecordTemplates(*loaded.attacks, world.templates());
      !problem.empty()) {
    return fail(source.string() + ": " + problem);
  }

  world.LoadSceneNow(PLAY_SCENE);
  MainController* session = MainController::instance.Get();
  if (!session) {
    return fail("the play scene has no session controller");
  }
  if (launch.level || !fromFile) {
    session->levelToPlay = level;
  }
  session->recordToPlay = std::move(*loaded.attacks);
  return true;
}
