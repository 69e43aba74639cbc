#pragma once

#include <functional>

#include "engine/Object.h"

// What a house ad puts on the screen and how the player gets rid of it. The look and the
// buttons are the template's (its buttons call Close, Skip or Press); this counts down and says
// which button is on offer.
class HouseAdScreen : public Behaviour {
 public:
  enum class Kind {
    Banner,        // a strip; a press opens the advertiser's page
    Interstitial,  // full screen; its close button comes after a countdown
    Rewarded,      // a video: a countdown with a skip button, then a close button
    Landing,       // the page a banner opens; closed at any time
  };
  static constexpr float INTERSTITIAL_SECONDS = 3;
  static constexpr float VIDEO_SECONDS = 5;

  Kind kind = Kind::Interstitial;
  // Which of the game's promotions it shows.
  int promotion = 0;
  // Banners only: whether the strip is on screen (shown by the game and loaded).
  std::function<bool()> shownWhen;

  // The player closed it (a skip included).
  std::function<void()> onClosed;
  // Rewarded only: the video ran to its end, told just before onClosed.
  std::function<void()> onWatched;
  // Banners only: the strip was pressed.
  std::function<void()> onPressed;

  // Shown by the template while they apply; `strip` is a banner's visible part.
  Ref<GameObject> closeButton, skipButton, strip;

  void Start() override;
  void Update() override;

  // The countdown's length for this kind (0: none).
  float CountdownSeconds() const;
  // Seconds since it came on screen.
  float Elapsed() const;
  // Whole seconds left, rounded up, as a player reads them.
  int SecondsLeft() const;
  bool CountdownOver() const;
  bool BannerVisible() const { return kind == Kind::Banner && shownWhen && shownWhen(); }

  // The close button: refused while an interstitial's countdown runs.
  void Close();
  // The skip button of a video that has not ended: it ends without a reward.
  void Skip();
  void Press();
  // The back key does what the button on offer does.
  void OnBackKey();

 private:
  void End();

  float shownAt_ = 0;
  bool ended_ = false;
};
