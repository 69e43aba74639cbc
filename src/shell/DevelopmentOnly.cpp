/*
 * Applies the chosen overrides in a fixed order; the wipe comes last, so it also covers values set
 * before it.
 */
#include "shell/DevelopmentOnly.h"

#include "shell/CPlayerPrefs.h"
#include "shell/CurrencyController.h"
#include "shell/LevelController.h"

void DevelopmentOnly::Start() {
  if (setRuby) {
    CurrencyController::SetBalance(ruby);
  }
  if (setUnlockLevel) {
    LevelController::SetUnlockLevel(unlockLevel);
  }
  if (clearAllPrefs) {
    CPlayerPrefs::DeleteAll();
    CPlayerPrefs::Save();
  }
}
