#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/Dialog.h"

class Animator;
class UiText;

// The level-complete window: the won or lost headline, the stars revealed one by one, the
// final score counted up, and every second window of a run brings an interstitial.
class CompleteDialog : public Dialog {
 public:
  static constexpr float STARS_DELAY = 0.7f;
  static constexpr float COUNT_DELAY = 0.4f;
  static constexpr int COUNT_STEPS = 52;
  static constexpr double COUNT_STEP_SECONDS = 0.03;

  // Level-complete windows of this run, for interstitial pacing; 1 at start-up.
  static inline int adsadmob = 1;

  // Plays the star reveal on "one", "two" or "three".
  Ref<Animator> starsAnim;
  // Plays the score flourish on "animate".
  Ref<Animator> scoreAnim;
  Ref<UiText> scoreText;
  // The won and the lost headline; exactly one is shown.
  Ref<GameObject> complete, fail;
  // Given before the dialog starts.
  int numStars = 0;
  int score = 0;
  bool isWin = false;

  // Buttons that only some endings offer: the next level (won, and there is one) and the map
  // (when the game has a map scene). The visible children of buttonRow are spaced evenly.
  Ref<GameObject> nextButton, mapButton, buttonRow;
  float buttonSpacing = 3;  // world units between button centres

  void Start() override;

  void OnNextClick();
  void OnReplayClick();
  void OnMapClick();

 private:
  Routine RevealStars();
  Routine CountUp();
  void ArrangeButtons();
};
