/*
 * Stores the preferences before ending the program when the player answers yes.
 */
#include "shell/QuitGameDialog.h"

#include "engine/Application.h"
#include "shell/CPlayerPrefs.h"

void QuitGameDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [] {
    CPlayerPrefs::Save();
    Application::Quit();
  };
}
