#pragma once

#include <memory>

#include "engine/World.h"

class SoundBank;

// The process-wide service object: sound and music, the event hub, the screen fader, the store
// (the purchaser and its purchasing service) and advertising (unless the settings turn it off).
// The scene controllers copy it when none exists yet; it then survives every scene load.
inline constexpr const char* SERVICES = "Services";

// Registers the service object with the clips of `bank`; without a bank the services are
// silent (tests, tools).
void RegisterServiceTemplate(TemplateRegistry& templates,
                             std::shared_ptr<const SoundBank> bank = nullptr);

// The full-screen image of the fader: clear, darkening over a fade-out, dark, clearing over a
// fade-in, as its animator on the parent object says.
class ScreenFaderLook : public Drawable {
 public:
  ScreenFaderLook();

  Color color = Color::Rgb(0x07090C);

  void Draw(Canvas& canvas) override;
  bool CoversView() const override;
  // How dark the screen is, 0 to 1.
  float Opacity() const;
};
