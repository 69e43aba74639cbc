/*
 * Polls the back key once a frame; the test is static so that other behaviours can run it without
 * an ExitGame object.
 */
#include "shell/ExitGame.h"

#include "engine/World.h"
#include "shell/DialogController.h"

void ExitGame::Update() {
  OpenQuitOnBack(world());
}

void ExitGame::OpenQuitOnBack(const World& world) {
  DialogController* manager = DialogController::instance.Get();
  if (world.input.BackPressed() && manager && !manager->IsDialogShowing()) {
    manager->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
  }
}
