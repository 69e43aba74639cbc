/*
 * Registers the instance, then lets the base set itself up on the world's interface camera.
 */
#include "shell/UICamera.h"

#include "engine/World.h"

void UICamera::Awake() {
  instance = this;
  CCamera::Awake();
}

CameraState& UICamera::OwnCamera() {
  return world().uiCamera;
}
