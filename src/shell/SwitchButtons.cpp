/*
 * Connects each options toggle to its setting: Start shows IsOn, then routes changes to Apply.
 * Music and sound go through the live player when one exists, otherwise straight to the stored
 * switch.
 */
#include "shell/SwitchButtons.h"

#include "engine/Application.h"
#include "shell/AudioSwitches.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shell/UiToggle.h"

void SwitchButton::Start() {
  auto* toggle = gameObject()->GetComponent<UiToggle>();
  if (!toggle) {
    return;
  }
  // Set without notifying, so showing the initial state neither clicks nor applies anything.
  toggle->SetIsOnWithoutNotify(IsOn());
  // The handler is stored on the toggle, so it checks that this switch still exists before using
  // it.
  Ref<SwitchButton> self(this);
  toggle->onValueChanged = [self](bool on) {
    if (self) {
      Sound::PlayButtonIfPresent();
      self->Apply(on);
    }
  };
}

bool ButtonMusicToggle::IsOn() const {
  return Music::IsEnabled();
}

void ButtonMusicToggle::Apply(bool on) {
  if (Music* player = Music::instance.Get()) {
    player->SetEnabled(on, true);
  } else {
    AudioSwitches::SetMusicEnabled(on);
  }
}

bool ButtonSoundToggle::IsOn() const {
  return Sound::IsEnabled();
}

void ButtonSoundToggle::Apply(bool on) {
  if (Sound* player = Sound::instance.Get()) {
    player->SetEnabled(on);
  } else {
    AudioSwitches::SetSoundEnabled(on);
  }
}

bool ButtonFullScreenToggle::Stored() {
  return CPlayerPrefs::GetBool(FULL_SCREEN_KEY, false);
}

// Shows the window's actual mode, which may differ from the stored choice.
bool ButtonFullScreenToggle::IsOn() const {
  return Application::IsFullscreen();
}

void ButtonFullScreenToggle::Apply(bool on) {
  CPlayerPrefs::SetBool(FULL_SCREEN_KEY, on);
  Application::SetFullscreen(on);
}
