/*
 * Runs the second-chance offer from its opening to one of several ways out. Start asks for a
 * delayed pause; paying, replaying and declining clear GameState::pauseGame themselves, while the
 * video route hands over to the shared rewarded button.
 */
#include "session/VideoBack.h"

#include <string>

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "session/MainController.h"
#include "session/PauseDialog.h"
#include "session/RewardedButton.h"
#include "session/SceneSwitch.h"
#include "session/ShopDialog.h"
#include "shell/CurrencyController.h"
#include "shell/PlainFlags.h"
#include "shell/Sound.h"
#include "shell/Toast.h"

void VideoBack::Awake() {
  YesNoDialog::Awake();
  instance = this;
}

void VideoBack::Start() {
  YesNoDialog::Start();
  PauseDialog::PauseGameSoon(*this);
}

void VideoBack::RubiesClick() {
  Sound::PlayButtonIfPresent();
  // The debit is tried only when the balance covers the price, and it must succeed too before the
  // chains roll back. A balance of 5 against the price of 6 goes straight to the toast and the
  // shop.
  if (CurrencyController::GetBalance() >= RUBIES_PRICE &&
      CurrencyController::DebitBalance(RUBIES_PRICE)) {
    GameState::pauseGame = false;
    Close();
    SphereController::BackwardAds();
    return;
  }
  if (Toast* toast = Toast::instance.Get()) {
    toast->ShowMessage("Not enough rubies, please buy more.", TOAST_SECONDS);
  }
  ShopDialog::OpenForSecondChance();
}

void VideoBack::WatchVideo() {
  RewardedButton* button = RewardedButton::instance.Get();
  if (!button) {
    return;
  }
  if (RewardedButton::IsVideoReady()) {
    // Must come before OnClick, so the mark is already in place when the button acts on the click.
    PlainFlags::SetAdvidieo(PlainFlags::FROM_SECOND_CHANCE);
  }
  button->OnClick();
}

void VideoBack::DongOver() {
  Sound::PlayButtonIfPresent();
  Close();
  // Without a play session the window just closes.
  if (MainController* session = MainController::instance.Get()) {
    session->OnComplete();
  }
}

void VideoBack::OnReplayClick() {
  GameState::pauseGame = false;
  SceneSwitch::Reload(world());
  Sound::PlayButtonIfPresent();
  Close();
}

void VideoBack::OnBackKey() {
  GameState::pauseGame = false;
  Close();
}

void VideoBack::OnCloseClick() {
  GameState::pauseGame = false;
  Sound::PlayButtonIfPresent();
  Close();
}
