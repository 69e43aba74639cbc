#pragma once

#include <vector>

#include "engine/Object.h"
#include "scenes/UiKit.h"

class Animator;
class TimerText;
class Toast;

// A box on the board, world units.
struct BoardBox {
  Vec3 center;
  float halfWidth = 0, halfHeight = 0;

  bool Overlaps(const BoardBox& other) const;
};

// Plays the compliment badge: while its animator is in "Show" the word pops in, holds and
// fades; otherwise the badge is invisible. Between shows it moves where it covers neither an
// end hole nor the cannon: its authored place over the middle of the board when that is clear,
// else the nearest clear height.
class ComplimentLook : public Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 1.3f;
  static constexpr float POP_SECONDS = 0.25f;
  static constexpr float FADE_SECONDS = 0.35f;
  // Half the size of the word's box, world units; the word is fitted to its width.
  static constexpr float HALF_WIDTH = 3.6f;
  static constexpr float HALF_HEIGHT = 0.7f;
  // The badge stays between the footer and the score bar, and looks for room in these steps.
  static constexpr float LOWEST = -7.2f;
  static constexpr float HIGHEST = 7.2f;
  static constexpr float STEP = 0.25f;

  void Awake() override;
  void LateUpdate() override;

  // The badge's box with its middle at `at`.
  static BoardBox BoxAt(const Vec3& at);
  // What the badge keeps clear of: every end hole with its glow, and the cannon.
  static std::vector<BoardBox> Keepouts();
  // `usual` when the badge's box there covers none of `keepouts`, else the nearest clear point
  // straight above or below it; `usual` when there is none.
  static Vec3 ClearSpot(const Vec3& usual, const std::vector<BoardBox>& keepouts);

 private:
  Ref<Animator> anim_;
  Ref<UiGroup> group_;
  Vec3 usual_;
};

// The level-complete stars: the animator's state ("One", "Two", "Three") says how many light
// up, one after another, each with a pop.
class StarRevealLook : public Behaviour {
 public:
  static constexpr float STAR_GAP_SECONDS = 0.35f;
  static constexpr float POP_SECONDS = 0.3f;

  Ref<Animator> anim;
  std::vector<Ref<UiStar>> stars;

  void LateUpdate() override;
};

// Moves its object up at a steady speed (the floating bonus label).
class DriftUp : public Behaviour {
 public:
  float speed = 0.6f;  // world units per second

  void Update() override;
};

// Plays the toast on its object: fades in as a message shows, fades out over the toast's
// hiding second, and keeps the label on the message.
class ToastLook : public Behaviour {
 public:
  static constexpr float FADE_IN_SECONDS = 0.15f;
  // How far the toast rises into place as it appears, world units.
  static constexpr float RISE = 0.2f;

  Ref<UiText> message;

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Toast> toast_;
  Ref<UiGroup> group_;
  Vec3 restPosition_;
  float alpha_ = 0;
};

// The toast's background: as wide as its message's text plus the toast's padding.
class ToastBackground : public UiPanel {
 public:
  Ref<UiText> message;

  void Draw(Canvas& canvas) override;
};

// Keeps a hint's label on the text its caller gave the hint.
class GuideLook : public Behaviour {
 public:
  Ref<UiText> text;

  void LateUpdate() override;
};

// Keeps its object a fixed offset from the cannon (the swap hint points at it).
class FollowCannon : public Behaviour {
 public:
  Vec3 offset;

  void LateUpdate() override;
};

// Shows the seconds left while a pause holds the chains: a fresh pause restarts the count on
// the TimerText of this object, and the content shows only while the chains are held.
class PauseCountdown : public Behaviour {
 public:
  Ref<TimerText> timer;
  Ref<UiText> text;
  Ref<GameObject> content;

  void LateUpdate() override;

 private:
  // The end of the pause being counted; negative when none is.
  float countedEnd_ = -1;
};
