#pragma once

#include "shell/MyButton.h"

// Plays the level again: at once, or after a yes on the replay question.
class ButtonReplay : public MyButton {
 public:
  static constexpr const char* QUESTION = "Do you want to replay the game ?";

  bool showConfirmDialog = true;

  void OnClick() override;
};
