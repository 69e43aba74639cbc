/*
 * Hooks itself to the click of the object's PointerTarget, then plays the button sound and loads
 * the scene.
 */
#include "shell/ButtonGotoScene.h"

#include "engine/Input.h"
#include "shell/CUtils.h"
#include "shell/Sound.h"

void ButtonGotoScene::Awake() {
  if (auto* target = gameObject()->GetComponent<PointerTarget>()) {
    // The callback tests this reference first, so a click that outlives the button does nothing.
    Ref<ButtonGotoScene> self(this);
    target->onClick.push_back([self] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

void ButtonGotoScene::OnClick() const {
  Sound::PlayButtonIfPresent();
  CUtils::LoadScene(sceneIndex, useScreenFader);
}
