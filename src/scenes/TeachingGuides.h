#pragma once

#include <optional>

#include "engine/Drawable.h"
#include "engine/Object.h"
#include "shell/Guide.h"

class Sphere;

// An arrow under (or over) a hint's panel that bobs toward what the hint is about.
class GuideArrow : public Drawable {
 public:
  GuideArrow() { space = Space::Interface; }
  // Points down toward the board when true, up at the footer when false.
  bool down = true;
  void Draw(Canvas& canvas) override;
};

// The first lessons of a new player, each shown once and gone at the next press of any kind:
// on level 1 "Click to shoot" over the board, then "Match three of a colour" over a pair in the
// chain, then the swap hint at the cannon; on the level played after the first win, the
// boosters. Later, the first ball of each special kind to roll onto the board gets its lesson
// over it (the hint follows the ball), and so does the first cannon on a rail, whatever level
// brings them.
class Tutor : public Behaviour {
 public:
  // Height of a hint's middle above what it points at, world units.
  static constexpr float HINT_RISE = 1.6f;

  void Update() override;

  // The first ball on the board that the lesson of `type` is about, if `type` is a ball kind's.
  static const Sphere* BallFor(Guide::Type type);

 private:
  // The lesson due now on this level, if any is left.
  std::optional<Guide::Type> Due() const;
  // Places the hint of `type` by what it is about; false when there is nothing to point at yet.
  bool Place(Guide& guide);
  // Keeps a shown hint over the ball it is about while that ball is on the board.
  void Follow(Guide& guide) const;

  Ref<Guide> showing_;
  Ref<GameObject> target_;  // the ball a shown kind lesson points at
  bool swapHeld_ = false;   // the swap hint waits until the earlier lessons are done
  bool listed_ = false;
};
