#pragma once

#include "engine/Event.h"
#include "engine/Object.h"

struct CameraState;

// Fits an orthographic camera to the screen so that a range of design sizes (interface units,
// 100 per world unit) is always visible: a fixed width with a height range (portrait, width
// matched), or the other way round. Fits when created and again on the first frame after the
// screen changes size. The defaults are this game's portrait design: 1080 wide, 1920 to 2340
// high.
class CCamera : public Behaviour {
 public:
  bool landscape = false;
  float minWidth = 1080, minHeight = 1920, maxWidth = 1080, maxHeight = 2340;
  // The whole visible area in interface units, after fitting.
  float virtualWidth = 0, virtualHeight = 0;
  // Screen size at the last fitting.
  int screenWidth = 0, screenHeight = 0;
  // Screen aspect in the design's orientation (height / width when portrait).
  float aspect = 0;
  // The camera fitted: the world's main camera unless set before the object wakes.
  CameraState* cam = nullptr;
  bool matchWidth = false;
  // Half-width and half-height of the fitted design area, world units.
  float width = 0, height = 0;
  // The aspects covered without margins.
  float minAspect = 0, maxAspect = 0;
  Event<> onScreenSizeChanged;

  void Awake() override;
  void Update() override;

  // The creation steps: finds the camera, derives matchWidth and the aspect range, fits.
  void SetUp();
  // Fits to the world's current screen size and raises onScreenSizeChanged.
  void Fit();

 protected:
  virtual CameraState& OwnCamera();

 private:
  void PortraitSetUp();
  void LandscapeSetUp();
  float ClampedAspect() const;
};
