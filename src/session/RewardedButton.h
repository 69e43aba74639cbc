#pragma once

#include "engine/Instance.h"
#include "engine/Object.h"

// The button that plays a rewarded video. Each one asks for a fresh video when it starts; the
// second-chance offer plays its video through the latest one.
class RewardedButton : public Behaviour {
 public:
  static inline Instance<RewardedButton> instance;

  static constexpr float TOAST_SECONDS = 1.5f;

  // Off when the button's click belongs to its owner, which plays the video through OnClick
  // (the second-chance offer, which first marks the video as its own).
  bool playsOnClick = true;

  void Awake() override;
  void Start() override;

  // Plays the video if one has loaded (else says there is none yet), then the button sound.
  void OnClick();
  // A video has loaded and a click would play it.
  static bool IsVideoReady();
};
