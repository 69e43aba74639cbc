/*
 * Resizes one UiRect from the interface camera's current size. The follower calls Apply again on
 * later changes, and its callback captures this object, so OnDestroy stops it.
 */
#include "shell/CanvasRefiner.h"

#include "engine/Application.h"
#include "shell/UICamera.h"

void CanvasRefiner::Start() {
  if (!tr) {
    tr.Reset(gameObject()->GetComponent<UiRect>());
  }
  follower_.Start(world(), [this] { Apply(); });
}

void CanvasRefiner::OnDestroy() {
  follower_.Stop();
}

void CanvasRefiner::Apply() {
  UICamera* camera = UICamera::instance.Get();
  UiRect* rect = tr.Get();
  if (!camera || !rect) {
    return;
  }
  if (isFullScreen) {
    rect->width = camera->virtualWidth;
    rect->height = camera->virtualHeight;
  } else {
    // A camera width of 4.8 gives a rect 960 wide.
    rect->width = camera->width * 200;
    rect->height = camera->height * 200;
  }
}

void CanvasRefiner::MoreGame() {
  if (!moreGameUrl.empty()) {
    Application::OpenUrl(moreGameUrl);
  }
}
