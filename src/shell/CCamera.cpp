/*
 * Fits the orthographic camera to the window. SetUp derives the allowed aspect range from the
 * design sizes, and Fit measures the window, picks the portrait or landscape rule and then tells
 * subscribers. Update repeats only Fit, so changed design sizes need SetUp again.
 */
#include "shell/CCamera.h"

#include <algorithm>

#include "engine/World.h"

void CCamera::Awake() {
  SetUp();
}

void CCamera::Update() {
  const World& w = world();
  // Fit stores the size it used, so this holds once per change, not every frame.
  if (w.screenWidth != screenWidth || w.screenHeight != screenHeight) {
    Fit();
  }
}

CameraState& CCamera::OwnCamera() {
  return world().mainCamera;
}

void CCamera::SetUp() {
  if (!cam) {
    cam = &OwnCamera();
  }
  // Equal widths make the width the fixed side; otherwise minHeight is.
  matchWidth = minWidth == maxWidth;
  if (landscape) {
    minAspect = minWidth / std::min(minHeight, maxHeight);
    maxAspect = maxWidth / std::max(minHeight, maxHeight);
  } else {
    minAspect = minHeight / std::max(minWidth, maxWidth);
    maxAspect = maxHeight / std::min(minWidth, maxWidth);
  }
  Fit();
}

void CCamera::Fit() {
  const World& w = world();
  screenWidth = w.screenWidth;
  screenHeight = w.screenHeight;
  // A zero-sized (minimised) window must not divide by zero.
  const float screenW = float(std::max(1, screenWidth));
  const float screenH = float(std::max(1, screenHeight));
  if (landscape) {
    aspect = screenW / screenH;
    LandscapeSetUp();
  } else {
    aspect = screenH / screenW;
    PortraitSetUp();
  }
  virtualHeight = cam->orthographicSize * 200;
  virtualWidth = landscape ? virtualHeight * aspect : virtualHeight / aspect;
  // Raised last, so subscribers read the new sizes.
  onScreenSizeChanged.Invoke();
}

float CCamera::ClampedAspect() const {
  return aspect < minAspect ? minAspect : std::min(aspect, maxAspect);
}

void CCamera::PortraitSetUp() {
  const float c = ClampedAspect();
  if (matchWidth) {
    width = minWidth / 200;
    height = c * width;
  } else {
    height = minHeight / 200;
    width = height / c;
  }
  // Past maxAspect the view grows taller to keep the width. With both widths 720 and maxHeight
  // 1280, a 720 by 1440 window has aspect 2 against 1.78; width is 3.6, so the size becomes 7.2
  // and virtualWidth stays 720.
  cam->orthographicSize = aspect < maxAspect ? height : aspect * width;
}

void CCamera::LandscapeSetUp() {
  const float c = ClampedAspect();
  if (matchWidth) {
    width = minWidth / 200;
    height = width / c;
  } else {
    height = minHeight / 200;
    width = c * height;
  }
  // Below minAspect the size grows to keep the width in view: width 4.8 at aspect 1 gives 4.8, not
  // the height of 3.6.
  cam->orthographicSize = aspect < minAspect ? width / aspect : height;
}
