#pragma once

#include <string>

#include "engine/Object.h"

class UiText;

// One level on the map, a child of the map's level buttons (its place among them gives its
// level). Levels above the unlocked one are locked and cannot be pressed, those below show the
// stars earned, and the unlocked one carries an effect. A press plays the level.
class LevelButton : public Behaviour {
 public:
  // Holder of the three star images, shown only for completed levels.
  Ref<GameObject> stars;
  Ref<GameObject> star1, star2, star3;
  // Template of the effect on the unlocked level's button.
  std::string starEffect;
  int level = 0;
  Ref<UiText> levelText;
  // The effect placed on this button, when it is the unlocked level's.
  Ref<GameObject> effect;

  // Hooks the press of the pointer target on the same object.
  void Awake() override;
  void Start() override;
  void OnClick();

  // Stars on show: 0 to 3.
  int ShownStars() const;
  bool IsLocked() const;
};
