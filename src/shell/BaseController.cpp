/*
 * Prepares a scene in two steps: Awake makes sure of the service object and counts the visit, then
 * Start saves before it calls the enter-scene hook and starts the music.
 */
#include "shell/BaseController.h"

#include "engine/World.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/JobWorker.h"

void BaseController::Awake() {
  if (!DonotDestroyOnLoad::instance && !donotDestroyOnLoad.empty()) {
    world().Instantiate(donotDestroyOnLoad);
  }
  CPlayerPrefs::_useRijndael = true;
  numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
}

void BaseController::Start() {
  CPlayerPrefs::Save();
  // Both the hub and its hook are optional, so each is tested before the call.
  if (const JobWorker* hub = JobWorker::instance.Get(); hub && hub->onEnterScene) {
    hub->onEnterScene(sceneName);
  }
  if (Music* player = Music::instance.Get()) {
    player->Play(music);
  }
}

void BaseController::OnApplicationPause(bool /*paused*/) {
  CPlayerPrefs::Save();
}
