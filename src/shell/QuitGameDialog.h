#pragma once

#include "shell/YesNoDialog.h"

// "Do you want to quit?": yes saves the progress and ends the program, no closes the dialog.
class QuitGameDialog : public YesNoDialog {
 public:
  void Start() override;
};
