/*
 * Each answer runs its callback first, before the sound and before the dialog is told to close.
 */
#include "shell/YesNoDialog.h"

#include "shell/Sound.h"

void YesNoDialog::OnYesClick() {
  if (onYesClick) {
    onYesClick();
  }
  Sound::PlayButtonIfPresent();
  Close();
}

void YesNoDialog::OnNoClick() {
  if (onNoClick) {
    onNoClick();
  }
  Sound::PlayButtonIfPresent();
  Close();
}
