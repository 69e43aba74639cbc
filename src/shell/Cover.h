#pragma once

#include "engine/Object.h"
#include "shell/InterfaceFitFollower.h"
#include "shell/UiRect.h"

// The bars that hide the margins outside the design area. Follows every refit of the
// interface camera and every scene load.
class Cover : public Behaviour {
 public:
  Ref<UiRect> left, right, above, below;

  void Start() override;
  void OnDestroy() override;

  void UpdateBars();

 private:
  InterfaceFitFollower follower_;
};
