#pragma once

#include <array>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Math.h"
#include "scenes/Palette.h"

// The pre-rendered look of every ball kind and its decorations, painted into a canvas's image
// store when first asked for and shared by every canvas of that store. A ball is drawn as layers so
// that nothing is rotated per frame: its shaded body, a band whose pre-rendered frame follows the
// ball's 3-D spin, the fixed highlight on top, and an optional emblem.
class BallArt {
 public:
  static constexpr int BALL_PIXELS = 64;
  static constexpr int BAND_PIXELS = 48;
  // Band frames: the band's axis tilted 0 to 90 degrees from the view, turned 0 to 180.
  static constexpr int BAND_TILTS = 12;
  static constexpr int BAND_TURNS = 24;
  // Half-width of the band, as the sine of its angle from the ball's equator.
  static constexpr float BAND_HALF_WIDTH = 0.26f;
  static constexpr int COVER_LOOKS = 3;

  // The art in this canvas's store.
  static const BallArt& For(Canvas& canvas);

  // Paints every look but the band frames into `images`.
  explicit BallArt(ImageStore& images);

  // Bodies: shaded without highlight, so a band can lie between body and highlight.
  std::array<ImageId, Palette::BALL_COLORS> colorBody{};
  ImageId multiColorBody, blackBody, hiddenBody, bombBody, stoneBody;
  // Shared overlays.
  ImageId highlight;  // gloss of every ball, lit from the upper left
  ImageId shadow;     // soft dark disc
  ImageId glow;       // soft white glow: the trace marker, sparks, particles
  ImageId ring;       // thin bright ring: shock waves
  // Emblems, drawn upright over the ball.
  std::array<ImageId, Palette::BALL_COLORS> symbol{};  // the colour-blind symbols
  ImageId questionMark;                                // hidden ball
  ImageId paintStar;                                   // colour shot
  // Covers by remaining layers − 1, drawn a little larger than the ball.
  std::array<ImageId, COVER_LOOKS> iceCover{}, protectCover{};
  ImageId pusherBody, pusherWheel;

  ImageId stud;  // a light dot riding on the band

  // Bands come dark (over bright bodies) or light (over dark or busy ones). Their colour is
  // painted in, because tinting at draw time is slow with the software renderer.
  enum class BandShade { Dark, Light };
  // The band frame for a band whose axis points along `axis` (world space, any length). Each
  // frame joins the canvas's store the first time it is needed, and is painted whenever a
  // canvas copies it: its pixels are not kept beside the canvases' copies.
  ImageId Band(Canvas& canvas, BandShade shade, const Vec3& axis) const;

 private:
  // Tilt-major; invalid until painted.
  mutable std::vector<ImageId> darkBands_, lightBands_;
};
