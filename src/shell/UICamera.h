#pragma once

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/CCamera.h"

// The interface camera: a fitted camera on the world's interface view that registers itself
// as the class-wide instance when created. The level map and the pick-up spawner read its
// fitted area.
class UICamera : public CCamera {
 public:
  // The live interface camera; reads as none once its object is gone.
  static inline Instance<UICamera> instance;

  void Awake() override;

 protected:
  CameraState& OwnCamera() override;
};
