#pragma once

#include "engine/Object.h"
#include "shell/YesNoDialog.h"

class UiToggle;

// The pause window of the play scene: continue (no), menu (yes), replay, and the music and
// sound switches, which are stored when the player leaves the dialog by continue or menu.
// Chains freeze half a second after it starts.
class PauseDialog : public YesNoDialog {
 public:
  static constexpr float PAUSE_DELAY = 0.5f;

  Ref<UiToggle> music, sound;

  void Start() override;

  void GoToMenu();
  void Continue();
  void OnReplayClick();
  void OnCloseClick();
  // Like the close button, so the chains do not stay frozen behind no dialog.
  void OnBackKey() override;
  void OnToggleChanged();
  void SaveSettings();

  // Freezes the chains PAUSE_DELAY after now, if `dialog` is still up by then (a dialog closed
  // quickly must not freeze the game behind it).
  static void PauseGameSoon(Dialog& dialog);
};
