#pragma once

#include "shell/DialogType.h"
#include "shell/MyButton.h"

// Opens a dialog of the scene with the configured kind and show mode.
class ButtonOpenDialog : public MyButton {
 public:
  DialogType dialogType = DialogType::QuitGame;
  DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;

  void OnClick() override;
};
