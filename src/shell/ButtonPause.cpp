/*
 * Hooks the pointer target's click to a handler that asks the dialog controller for the pause
 * dialog.
 */
#include "shell/ButtonPause.h"

#include "engine/Input.h"
#include "shell/DialogController.h"
#include "shell/Sound.h"

void ButtonPause::Awake() {
  if (auto* target = gameObject()->GetComponent<PointerTarget>()) {
    // Tested on every click, so the callback never runs on a button that is gone.
    Ref<ButtonPause> self(this);
    target->onClick.push_back([self] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

void ButtonPause::OnClick() {
  Sound::PlayButtonIfPresent();
  if (DialogController* manager = DialogController::instance.Get()) {
    manager->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  }
}
