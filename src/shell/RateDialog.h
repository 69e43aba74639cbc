#pragma once

#include "shell/YesNoDialog.h"

// Asks the player to rate the game: yes opens the store page, no holds the question back for a
// while (the map asks again only half an hour after the stored refusal).
class RateDialog : public YesNoDialog {
 public:
  void OnYesClick() override;
  void OnNoClick() override;
};
