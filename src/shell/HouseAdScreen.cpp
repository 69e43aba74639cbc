/*
 * Runs a house ad's countdown and decides which buttons are active and when the ad may end. Start
 * records the time, and the remaining seconds are worked out afresh from the clock on each query.
 * Close and Skip check the kind and the countdown, then meet in End, which tells the listener and
 * destroys the object.
 */
#include "shell/HouseAdScreen.h"

#include <cmath>

#include "engine/World.h"

void HouseAdScreen::Start() {
  // The countdown runs on the frame clock, whatever the game does with its own time.
  shownAt_ = world().UnscaledTime();
  Update();
}

void HouseAdScreen::Update() {
  const bool over = CountdownOver();
  if (GameObject* close = closeButton.Get()) {
    close->SetActive(kind == Kind::Landing || over);
  }
  if (GameObject* skip = skipButton.Get()) {
    skip->SetActive(kind == Kind::Rewarded && !over);
  }
  if (GameObject* body = strip.Get()) {
    body->SetActive(BannerVisible());
  }
}

float HouseAdScreen::CountdownSeconds() const {
  switch (kind) {
    case Kind::Interstitial:
      return INTERSTITIAL_SECONDS;
    case Kind::Rewarded:
      return VIDEO_SECONDS;
    default:
      return 0;
  }
}

float HouseAdScreen::Elapsed() const {
  return HasStarted() ? world().UnscaledTime() - shownAt_ : 0;
}

int HouseAdScreen::SecondsLeft() const {
  const float left = CountdownSeconds() - Elapsed();
  // With 2.5 seconds left this gives 3. The small subtraction keeps a rounding error, such as
  // 2.00001, from showing as 3 instead of 2.
  return left > 0 ? int(std::ceil(left - 1e-4f)) : 0;
}

bool HouseAdScreen::CountdownOver() const {
  return HasStarted() && SecondsLeft() == 0;
}

void HouseAdScreen::Close() {
  if (ended_ || kind == Kind::Banner || (kind != Kind::Landing && !CountdownOver())) {
    return;
  }
  if (kind == Kind::Rewarded && onWatched) {
    onWatched();
  }
  End();
}

void HouseAdScreen::Skip() {
  if (!ended_ && kind == Kind::Rewarded && !CountdownOver()) {
    End();
  }
}

void HouseAdScreen::Press() {
  if (BannerVisible() && onPressed) {
    onPressed();
  }
}

void HouseAdScreen::OnBackKey() {
  if (kind == Kind::Rewarded && !CountdownOver()) {
    Skip();
  } else {
    Close();
  }
}

void HouseAdScreen::End() {
  // Set first, so a listener that calls Close or Skip again cannot end the ad twice.
  ended_ = true;
  // Told before the screen goes, so whoever listens may show the next one at once.
  if (onClosed) {
    onClosed();
  }
  world().Destroy(gameObject());
}
