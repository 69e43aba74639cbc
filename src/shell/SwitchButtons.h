#pragma once

#include "engine/Object.h"

class UiToggle;

// An on/off switch of the options: shows the stored choice when it starts and, on a change,
// clicks and applies and stores the new one. Works with the UiToggle on the same object.
class SwitchButton : public Behaviour {
 public:
  void Start() override;

 protected:
  virtual bool IsOn() const = 0;
  virtual void Apply(bool on) = 0;
};

// Music on or off ("music_enabled").
class ButtonMusicToggle : public SwitchButton {
 protected:
  bool IsOn() const override;
  void Apply(bool on) override;
};

// Sound effects on or off ("sound_enabled").
class ButtonSoundToggle : public SwitchButton {
 protected:
  bool IsOn() const override;
  void Apply(bool on) override;
};

// Full screen or windowed ("full_screen"), applied to the window at once and at the next start.
class ButtonFullScreenToggle : public SwitchButton {
 public:
  static constexpr const char* FULL_SCREEN_KEY = "full_screen";

  // The stored choice (off by default).
  static bool Stored();

 protected:
  bool IsOn() const override;
  void Apply(bool on) override;
};
