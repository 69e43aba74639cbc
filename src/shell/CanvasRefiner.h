#pragma once

#include <string>

#include "engine/Object.h"
#include "shell/InterfaceFitFollower.h"
#include "shell/UiRect.h"

// Sizes an interface canvas to the interface camera: the whole visible area when full screen,
// else the fitted design area. Follows every refit and scene load.
class CanvasRefiner : public Behaviour {
 public:
  bool isFullScreen = false;
  // The canvas rectangle: the UiRect on the same object unless set.
  Ref<UiRect> tr;
  // The store page that MoreGame opens.
  std::string moreGameUrl;

  void Start() override;
  void OnDestroy() override;

  void Apply();
  // Opens the store page of the game's other titles.
  void MoreGame();

 private:
  InterfaceFitFollower follower_;
};
