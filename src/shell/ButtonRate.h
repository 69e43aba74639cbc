#pragma once

#include "shell/MyButton.h"

// Sends the player to the game's store page to rate it.
class ButtonRate : public MyButton {
 public:
  void OnClick() override;
};
