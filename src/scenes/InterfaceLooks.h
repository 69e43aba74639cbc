#pragma once

#include <vector>

#include "engine/Object.h"

class Animator;
class UiGroup;
class UiStar;

// Plays the compliment badge: while its animator is in "Show" the word pops in, holds and
// fades; otherwise the badge is invisible.
class ComplimentLook : public Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 1.3f;
  static constexpr float POP_SECONDS = 0.25f;
  static constexpr float FADE_SECONDS = 0.35f;

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<Animator> anim_;
  Ref<UiGroup> group_;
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
