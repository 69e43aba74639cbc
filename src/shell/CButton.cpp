/*
 * Switches a button between two looks, keeping its pointer target, text colour and look objects in
 * step with isActive.
 */
#include "shell/CButton.h"

#include <algorithm>

#include "engine/Input.h"
#include "shell/UiText.h"

void CButton::Awake() {
  // A target assigned beforehand is kept.
  if (!button) {
    button.Reset(gameObject()->GetComponent<PointerTarget>());
  }
}

void CButton::SetActiveSprite(bool active) {
  isActive = active;
  if (PointerTarget* target = button.Get()) {
    target->enabled = active;
  }
  if (UiText* text = buttonText.Get()) {
    text->color = active ? activeTextColor : inActiveTextColor;
  }
  // The lists may differ in length: with two active looks and one inactive, the loop runs twice
  // and the bounds checks skip the missing partner.
  const std::size_t looks = std::max(activeSprites.size(), inactiveSprites.size());
  for (std::size_t i = 0; i < looks; ++i) {
    if (i < activeSprites.size() && activeSprites[i]) {
      activeSprites[i]->SetActive(active);
    }
    if (i < inactiveSprites.size() && inactiveSprites[i]) {
      inactiveSprites[i]->SetActive(!active);
    }
  }
}

void CButton::SetText(const std::string& text) {
  if (UiText* label = buttonText.Get()) {
    label->text = text;
  }
}
