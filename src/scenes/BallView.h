#pragma once

#include <array>
#include <string>

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "scenes/BallArt.h"

class Animator;
class Sphere;

// Draws the ball of its object from the Sphere beside it: the kind decides the look (colour,
// multicolour, bomb, colour shot, hidden, black, stone, pusher, trace marker); the object's
// 3-D rotation turns the band while the highlight stays put; the object's scale sizes it.
// Add it to every ball template.
class BallView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;

 private:
  void DrawBall(Canvas& canvas, const BallArt& art, const Sphere& ball, Vec3 at, float size);
  void DrawBand(Canvas& canvas, const BallArt& art, const Quat& rotation, Vec3 at, float size,
                BallArt::BandShade shade);
  void DrawPusher(Canvas& canvas, const BallArt& art, Vec3 at, float size);
  void DrawTrace(Canvas& canvas, const BallArt& art, Vec3 at, float size);
  // Degrees the wheel has turned: follows its animator's clock and direction.
  float WheelTurn(int wheel, const Animator* animator);

  Ref<Sphere> sphere_;
  bool lookedUp_ = false;
  // A fixed turn of the pattern per ball, so neighbours rolling together do not look alike.
  Quat patternTurn_;

  static constexpr int TRAIL_POINTS = 18;
  static constexpr float TRAIL_SPACING = 0.16f;
  std::array<Vec3, TRAIL_POINTS> trail_{};
  int trailCount_ = 0;
  int trailHead_ = 0;

  struct Wheel {
    bool forward = true;
    float clock = 0;  // the animator's state time at the last draw
    float degrees = 0;
  };
  std::array<Wheel, 2> wheels_{};
};
