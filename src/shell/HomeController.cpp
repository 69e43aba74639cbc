/*
 * Sets the home scene's name and music at construction; the first scene's Awake turns preference
 * encryption on before it sets the version strings.
 */
#include "shell/HomeController.h"

#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/ExitGame.h"

HomeController::HomeController() {
  sceneName = "Home";
  music = Music::Type::Home;
}

void FirstSceneController::Awake() {
  instance = this;
  CPlayerPrefs::_useRijndael = true;
  CUtils::SetAndroidVersion("1.0.0");
  CUtils::SetIOSVersion("1.0");
  CUtils::SetWindowsPhoneVersion("1.0.0.0");
}

void FirstSceneController::Update() {
  ExitGame::OpenQuitOnBack(world());
}
