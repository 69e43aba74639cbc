/*
 * Connects clicks to OnClick through a Ref tested on each click, so a vanished button is not
 * called.
 */
#include "shell/MyButton.h"

#include "engine/Input.h"
#include "shell/Sound.h"

void MyButton::Start() {
  if (auto* target = gameObject()->GetComponent<PointerTarget>()) {
    Ref<MyButton> self(this);
    target->onClick.push_back([self] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

void MyButton::OnClick() {
  Sound::PlayButtonIfPresent();
}
