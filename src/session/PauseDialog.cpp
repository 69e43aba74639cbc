/*
 * Drives the pause window around one shared flag, GameState::pauseGame: a delayed callback raises
 * it, and every exit handler lowers it. The switches take their state from Music and Sound at
 * start, and flipping one only plays a click until SaveSettings applies it. Continue and GoToMenu
 * save; replay, close and back leave without applying the switches.
 */
#include "session/PauseDialog.h"

#include "chain/GameState.h"
#include "engine/World.h"
#include "session/SceneSwitch.h"
#include "shell/AudioSwitches.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/Timer.h"
#include "shell/UiToggle.h"

void PauseDialog::PauseGameSoon(Dialog& dialog) {
  Timer::Schedule(&dialog, PAUSE_DELAY, [&dialog] {
    // Checked when the timer fires: a dialog closed after 0.3 s fails this test at 0.5 s, so the
    // flag stays false.
    if (dialog.IsShowing()) {
      GameState::pauseGame = true;
    }
  });
}

void PauseDialog::Start() {
  YesNoDialog::Start();
  onYesClick = [this] { GoToMenu(); };
  onNoClick = [this] { Continue(); };
  if (UiToggle* toggle = music.Get()) {
    // Set silently and before the handler is attached, so the initial state plays no click.
    toggle->SetIsOnWithoutNotify(Music::IsEnabled());
    toggle->onValueChanged = [this](bool) { OnToggleChanged(); };
  }
  if (UiToggle* toggle = sound.Get()) {
    toggle->SetIsOnWithoutNotify(Sound::IsEnabled());
    toggle->onValueChanged = [this](bool) { OnToggleChanged(); };
  }
  PauseGameSoon(*this);
}

void PauseDialog::GoToMenu() {
  GameState::pauseGame = false;
  SaveSettings();
  const bool hasMap = SceneSwitch::Has(world(), SceneSwitch::MAP);
  SceneSwitch::Load(world(), hasMap ? SceneSwitch::MAP : SceneSwitch::HOME);
}

void PauseDialog::Continue() {
  GameState::pauseGame = false;
  SaveSettings();
}

void PauseDialog::OnReplayClick() {
  GameState::pauseGame = false;
  SceneSwitch::Reload(world());
  Sound::PlayButtonIfPresent();
  Close();
}

void PauseDialog::OnCloseClick() {
  GameState::pauseGame = false;
  Sound::PlayButtonIfPresent();
  Close();
}

void PauseDialog::OnBackKey() {
  GameState::pauseGame = false;
  Close();
}

void PauseDialog::OnToggleChanged() {
  Sound::PlayButtonIfPresent();
}

void PauseDialog::SaveSettings() {
  if (const UiToggle* toggle = music.Get()) {
    if (Music* player = Music::instance.Get()) {
      player->SetEnabled(toggle->isOn, true);
    } else {
      // With no player instance to take the choice, it goes straight to the switches.
      AudioSwitches::SetMusicEnabled(toggle->isOn);
    }
  }
  if (const UiToggle* toggle = sound.Get()) {
    if (Sound* player = Sound::instance.Get()) {
      player->SetEnabled(toggle->isOn);
    } else {
      AudioSwitches::SetSoundEnabled(toggle->isOn);
    }
  }
}
