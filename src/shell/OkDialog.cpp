/*
 * Answers the button: sound first, then the optional callback, then closing.
 */
#include "shell/OkDialog.h"

#include "shell/Sound.h"

void OkDialog::OnOkClick() {
  Sound::PlayButtonIfPresent();
  if (onOkClick) {
    onOkClick();
  }
  Close();
}
