#pragma once

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/YesNoDialog.h"

class UiText;

// The second-chance window, shown when the fifth ball reaches the hole: pay rubies to roll the
// chains back and play on, or give up and end the level. Chains freeze half a second after it
// starts.
class VideoBack : public YesNoDialog {
 public:
  static inline Instance<VideoBack> instance;

  static constexpr int RUBIES_PRICE = 6;
  static constexpr float TOAST_SECONDS = 1.5f;

  // The player's ruby balance, kept current by its CurrencyBallance (a pack bought in the shop
  // this offer opened shows when the offer comes back).
  Ref<UiText> balanceText;

  void Awake() override;
  void Start() override;

  // Pays RUBIES_PRICE: the chains roll back for a while and play goes on. With too few rubies
  // the shop opens on its ruby tab in place of the offer.
  void RubiesClick();
  // Plays the rewarded video through the latest rewarded-video button: watched to its end, it
  // rolls the chains back and play goes on, as paying does. The video is marked as the second
  // chance's only when one is about to play, so a refused click leaves no mark behind.
  void WatchVideo();
  // Gives up: closes and ends the level as lost.
  void DongOver();
  void OnReplayClick();
  void OnCloseClick();
  // Like the close button: the offer is declined and play goes on.
  void OnBackKey() override;
};
