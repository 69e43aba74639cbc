#pragma once

#include <memory>
#include <string>

#include "engine/Instance.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "shell/AdSdk.h"
#include "shell/AdsLink.h"

// The game's side of advertising: owns the banner, the interstitial and the rewarded video,
// loads them again after they close, turns a watched video into its reward, and starts the
// analytics. Events of the advertising service arrive on its threads and are handed to the
// main thread; the handlers run in this object's Update.
class AdmobController : public Behaviour, public AdsLink {
 public:
  static inline Instance<AdmobController> instance;

  // Rubies for a watched video.
  static constexpr int REWARD_AMOUNT = 10;
  static constexpr int ANALYTICS_SESSION_TIMEOUT = 20;

  std::unique_ptr<BannerView> bannerView;
  std::unique_ptr<InterstitialAd> interstitialAd;
  std::unique_ptr<RewardedAd> rewardedAd;

  // The ad units, from the "ads" settings unless set before the object wakes.
  std::string bannerUnitId, interstitialUnitId, rewardedUnitId;

  AdmobController();
  ~AdmobController() override;

  void Awake() override;
  void Start() override;
  void Update() override;

  void RequestBannerAd();
  void ShowBanner() override;
  void HideBanner() override;
  void RequestAndLoadInterstitialAd();
  // Only an interstitial that has finished loading is shown.
  void ShowInterstitial() override;
  void DestroyInterstitialAd();
  void CreateAndLoadRewardedAd();
  // Only a video that has finished loading is shown.
  void ShowRewardedAd();
  bool IsRewardedAdLoaded() const;

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad();
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow();
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward();

 private:
  // Each handler, called on the main thread whatever thread the service raises it on.
  AdListener BannerAndInterstitialHandlers();
  AdListener RewardedHandlers();
  std::function<void()> OnMainThread(void (AdmobController::*handler)());

  std::shared_ptr<MainThreadQueue> events_ = std::make_shared<MainThreadQueue>();
};
