#pragma once

#include "engine/Drawable.h"

// The look of the cannon and what stands around it, drawn from shapes. The balls in the seats
// are ordinary balls and draw themselves.

// On the cannon body: the turning barrel along the root's up axis (or, for a cannon on the
// rail, the sliding carriage), and while the player aims, a line in the current ball's colour
// that ends where the shot would first touch a ball, with a marker there.
class CannonView : public Drawable {
 public:
  // How far the barrel with the ball at its mouth reaches from the pivot, world units.
  static constexpr float REACH = 1.4f;

  CannonView() { sortOffset = 0.2f; }
  void Draw(Canvas& canvas) override;

 private:
  void DrawAimingGuide(Canvas& canvas) const;
  // A faint carriage where a rail cannon would jump to for the shot.
  void DrawRailGhost(Canvas& canvas, const Vec3& at) const;
  void DrawBarrel(Canvas& canvas) const;
  void DrawCarriage(Canvas& canvas) const;
};

// On "CannonBG": the round base the barrel turns on.
class CannonBaseView : public Drawable {
 public:
  CannonBaseView() { sortOffset = 0.3f; }
  void Draw(Canvas& canvas) override;
};

// On the rail: a track across the board that the carriage runs on.
class CannonRailView : public Drawable {
 public:
  CannonRailView() { sortOffset = 0.3f; }
  void Draw(Canvas& canvas) override;
};

// On the character beside the cannon: a small green creature that bobs while idle and
// recoils while its firing animation plays.
class CrewView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;
};
