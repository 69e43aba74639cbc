/*
 * Asks AdmobController for a video as soon as the button starts, so a later click can play it;
 * with none loaded, the click shows a toast instead.
 */
#include "session/RewardedButton.h"

#include "engine/Input.h"
#include "session/AdmobController.h"
#include "shell/Sound.h"
#include "shell/Toast.h"

void RewardedButton::Awake() {
  instance = this;
}

void RewardedButton::Start() {
  if (AdmobController* ads = AdmobController::instance.Get()) {
    ads->CreateAndLoadRewardedAd();
  }
  auto* target = gameObject()->GetComponent<PointerTarget>();
  if (playsOnClick && target) {
    // The handler holds a Ref and tests it, so a click after the button is gone does nothing.
    target->onClick.push_back([self = Ref<RewardedButton>(this)] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

void RewardedButton::OnClick() {
  if (IsVideoReady()) {
    // IsVideoReady is true only with a controller present, so instance needs no null check here.
    AdmobController::instance->ShowRewardedAd();
  } else if (Toast* toast = Toast::instance.Get()) {
    toast->ShowMessage("No video yet, please try again in a moment.", TOAST_SECONDS);
  }
  Sound::PlayButtonIfPresent();
}

bool RewardedButton::IsVideoReady() {
  const AdmobController* ads = AdmobController::instance.Get();
  return ads && ads->IsRewardedAdLoaded();
}
