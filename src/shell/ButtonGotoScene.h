#pragma once

#include "engine/Object.h"

// A button that changes the scene: clicks, then loads `sceneIndex`, with the fader when asked.
// Works with the pointer target on the same object.
class ButtonGotoScene : public Behaviour {
 public:
  int sceneIndex = 1;
  bool useScreenFader = true;

  void Awake() override;
  void OnClick() const;
};
