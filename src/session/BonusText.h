#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

class UiText;

// The floating "+points" label over the board. It shows `text` on its first two child texts
// (the word and its shadow), fades through OnUpdate and removes itself when its animation
// ends.
class BonusText : public Behaviour {
 public:
  // The text to show; set before the label starts.
  std::string text;
  // Length of the label's authored animation, after which it removes itself.
  float animationLength = 1;
  std::vector<Ref<UiText>> textMeshs;

  void Start() override;

  // Sets the alpha of the two texts, keeping their colour.
  void OnUpdate(float value);
  void OnAnimationComplete();
};
