#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class PointerTarget;
class UiText;

// A button with an active and an inactive look: the looks are objects shown only in their own
// state, pairwise (activeSprites[i] or inactiveSprites[i]), and the button is pressable only
// while active.
class CButton : public Behaviour {
 public:
  std::vector<Ref<GameObject>> activeSprites, inactiveSprites;
  Color activeTextColor{1, 1, 1, 1};
  Color inActiveTextColor{0.6f, 0.62f, 0.68f, 1};
  // Taken from the button's own object when not set.
  Ref<PointerTarget> button;
  Ref<UiText> buttonText;
  bool isActive = true;

  void Awake() override;

  void SetActiveSprite(bool active);
  void SetText(const std::string& text);
  bool IsActive() const { return isActive; }
};
