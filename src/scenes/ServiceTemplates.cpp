/*
 * Builds the one object that carries the game's long-lived services, and draws the black-out used
 * between scenes. The fader is split in two: the parent holds the animator and ScreenFader, and a
 * child image holds the look and the press blocker. Triggers move the animator between its four
 * states, and ScreenFaderLook works out its darkness from the parent's current state and the time
 * spent in it, keeping no fade progress itself.
 */
#include "scenes/ServiceTemplates.h"

#include <algorithm>
#include <utility>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "scenes/BoardForecast.h"
#include "scenes/SoundBank.h"
#include "session/AdmobController.h"
#include "shell/DonotDestroyOnLoad.h"
#include "shell/GameSettings.h"
#include "shell/HouseAds.h"
#include "shell/JobWorker.h"
#include "shell/LocalStore.h"
#include "shell/Music.h"
#include "shell/Purchaser.h"
#include "shell/ScreenFader.h"
#include "shell/Sound.h"

namespace {

constexpr const char* CLEAR_STATE = "ScreenFader_Clear";
constexpr const char* FADING_OUT_STATE = ScreenFader::FADING_OUT_STATE;
constexpr const char* FADING_IN_STATE = "ScreenFader_FadingIn";
// In front of everything, the screen fitting's cover bars included.
constexpr float FADER_Z = -100;
// Interface units: more than any screen the fitting allows.
constexpr float FADER_SIZE = 8000;

// Built on the first call and shared by later ones. The states form a ring: clear, fading out,
// out, fading in, clear. The two fading states move on by themselves after DURATION; the two
// resting ones wait for a trigger.
std::shared_ptr<const AnimatorController> FaderAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(CLEAR_STATE)
        .AddState(FADING_OUT_STATE, ScreenFader::DURATION, ScreenFader::OUT_STATE)
        .AddState(ScreenFader::OUT_STATE)
        .AddState(FADING_IN_STATE, ScreenFader::DURATION, CLEAR_STATE);
    // A trigger is also taken in the middle of the opposite fade, so a fade can be turned round
    // without waiting for it to end.
    for (const char* from : {CLEAR_STATE, FADING_IN_STATE}) {
      c->OnTrigger(from, "fade_out", FADING_OUT_STATE);
    }
    for (const char* from : {ScreenFader::OUT_STATE, FADING_OUT_STATE}) {
      c->OnTrigger(from, "fade_in", FADING_IN_STATE);
    }
    return c;
  }();
  return controller;
}

GameObject* BuildServices(World& world, const SoundBank* bank) {
  GameObject* root = world.CreateObject(SERVICES);
  root->AddComponent<DonotDestroyOnLoad>();
  // Without a bank the sound and music components are still added, just without clips, so code
  // that looks for them finds them.
  if (bank) {
    bank->AddServicesTo(*root);
  } else {
    root->AddComponent<Sound>();
    root->AddComponent<Music>();
  }
  root->AddComponent<JobWorker>();
  // The store first: the purchaser initialises it when it starts.
  root->AddComponent<LocalStore>();
  root->AddComponent<Purchaser>();
  // Advertising: the house ads answer first each frame, then the controller's handlers run.
  if (GameSettings::Get().ads.enabled) {
    root->AddComponent<HouseAds>();
    root->AddComponent<AdmobController>();
  }

  // The next level's board is painted while the way there runs.
  root->AddComponent<BoardForecast>();

  GameObject* faderObject = world.CreateObject("ScreenFader", root);
  faderObject->AddComponent<Animator>(FaderAnimation());
  auto* fader = faderObject->AddComponent<ScreenFader>();
  // A separate child, so it can be switched off while the animator and ScreenFader on its parent
  // stay active.
  GameObject* image = world.CreateObject("Image", faderObject);
  image->SetLocalPosition({0, 0, FADER_Z});
  image->AddComponent<ScreenFaderLook>();
  // A press during a fade lands on the image, not on what it covers.
  auto* blocker = image->AddComponent<PointerTarget>();
  blocker->interface = true;
  blocker->shape = PointerTarget::Shape::Box;
  // Half the size that Draw fills, so the blocked area and the painted square match.
  blocker->halfSize = {FADER_SIZE / 2, FADER_SIZE / 2, 0};
  // Starts switched off; an active image would catch presses even while fully clear.
  image->SetActive(false);
  fader->image.Reset(image);
  return root;
}

}  // namespace

void RegisterServiceTemplate(TemplateRegistry& templates, std::shared_ptr<const SoundBank> bank) {
  // The function owns a share of the bank, which keeps the clips alive as long as the template is
  // registered. The builder borrows a plain pointer.
  templates.Register(SERVICES, [bank = std::move(bank)](World& world) {
    return BuildServices(world, bank.get());
  });
}

ScreenFaderLook::ScreenFaderLook() {
  space = Space::Interface;
}

// Gives 0 when there is no parent or no animator on it. Halfway through DURATION both fades give
// 0.5, one rising and the other falling.
float ScreenFaderLook::Opacity() const {
  const GameObject* parent = gameObject()->Parent();
  const Animator* anim = parent ? parent->GetComponent<Animator>() : nullptr;
  if (!anim) {
    return 0;
  }
  // The clamp holds the result at 1 if the state's time runs past DURATION before the animator
  // moves on.
  const float t = std::clamp(anim->StateTime() / ScreenFader::DURATION, 0.0f, 1.0f);
  if (anim->IsInState(FADING_OUT_STATE)) {
    return t;
  }
  if (anim->IsInState(FADING_IN_STATE)) {
    return 1 - t;
  }
  return anim->IsInState(ScreenFader::OUT_STATE) ? 1.0f : 0.0f;
}

// Needs an opaque colour as well as full darkness, so it is false in the middle of a fade, while
// the scene still shows through.
bool ScreenFaderLook::CoversView() const {
  return color.a >= 1 && Opacity() >= 1;
}

void ScreenFaderLook::Draw(Canvas& canvas) {
  const float opacity = Opacity();
  if (opacity > 0) {
    canvas.FillRect({0, 0}, FADER_SIZE, FADER_SIZE, 0, color.WithAlpha(opacity));
  }
}
