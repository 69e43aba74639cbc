/*
 * Reloads the scene on a click, asking first only when confirmation is on and a dialog controller
 * exists; otherwise it reloads at once.
 */
#include "session/ButtonReplay.h"

#include "engine/World.h"
#include "session/SceneSwitch.h"
#include "shell/DialogController.h"

void ButtonReplay::OnClick() {
  MyButton::OnClick();
  World& here = world();
  auto replay = [&here] { SceneSwitch::Reload(here); };
  DialogController* manager = DialogController::instance.Get();
  if (showConfirmDialog && manager) {
    manager->ShowYesNoDialog("", QUESTION, replay, {}, DialogShow::STACK);
  } else {
    replay();
  }
}
