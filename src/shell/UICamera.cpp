#include "shell/UICamera.h"

#include "engine/World.h"

Ref<UICamera> UICamera::instance;

void UICamera::Awake() {
  instance.Reset(this);
  CCamera::Awake();
}

CameraState& UICamera::OwnCamera() {
  return world().uiCamera;
}
