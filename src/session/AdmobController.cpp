/*
 * Loads and shows the banner, interstitial and rewarded ads and turns a watched video into its
 * reward. Awake reads the unit ids that the requests in Start need. The ad service's callbacks do
 * not run the handlers directly: they post to `events_`, and Update drains that queue on the main
 * thread. A closed ad leads to a request for the next one, and the Advidieo flag decides what a
 * finished video gives.
 */
#include "session/AdmobController.h"

#include "chain/GameState.h"
#include "chain/SphereController.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "session/VideoBack.h"
#include "shell/Analytics.h"
#include "shell/CurrencyController.h"
#include "shell/GameSettings.h"
#include "shell/PlainFlags.h"

AdmobController::AdmobController() = default;
AdmobController::~AdmobController() = default;

void AdmobController::Awake() {
  // Published under both types, so code that knows only AdsLink reaches this same object.
  instance = this;
  AdsLink::instance = this;
  const GameSettings::Ads& settings = GameSettings::Get().ads;
  bannerUnitId = settings.bannerUnit;
  interstitialUnitId = settings.interstitialUnit;
  rewardedUnitId = settings.rewardedUnit;
}

void AdmobController::Start() {
  if (AdSdk* sdk = AdSdk::instance.Get()) {
    // Comes before the requests below, which create their ads through the same SDK object.
    sdk->Initialize({});
  }
  // A video asked for by a second chance of an earlier run is not in progress now.
  PlainFlags::SetAdvidieo(0);
  RequestBannerAd();
  // The banner is requested early but kept hidden until ShowBanner is called.
  HideBanner();
  CreateAndLoadRewardedAd();
  RequestAndLoadInterstitialAd();
  Analytics::SetAnalyticsCollectionEnabled(true);
  Analytics::SetUserProperty("sign_up_method", "Google");
  Analytics::SetUserId("Iphone_V1");
  Analytics::SetSessionTimeoutDuration(ANALYTICS_SESSION_TIMEOUT);
  world().timeScale = 1;
}

void AdmobController::Update() {
  // Handlers posted since the last frame run here; without this call no ad event would reach the
  // game.
  events_->Drain();
}

// Wraps a handler without arguments into a callback for the service. The callback carries its own
// copy of `events_`, so posting does not go through the controller.
std::function<void()> AdmobController::OnMainThread(void (AdmobController::*handler)()) {
  // Runs on the service's thread: it only posts, and the handler finds out on the main thread
  // whether this controller still exists.
  return [events = events_, self = Ref<AdmobController>(this), handler] {
    events->Post([self, handler] {
      if (AdmobController* controller = self.Get()) {
        (controller->*handler)();
      }
    });
  };
}

// Used for both the banner and the interstitial, so their events end in the same handlers and
// cannot be told apart there.
AdListener AdmobController::BannerAndInterstitialHandlers() {
  AdListener listener;
  listener.onAdLoaded = OnMainThread(&AdmobController::HandleOnAdLoaded);
  const auto failed = OnMainThread(&AdmobController::HandleOnAdFailedToLoad);
  // The handlers take no arguments, so a small lambda drops the error before the event is posted.
  listener.onAdFailedToLoad = [failed](const AdError&) { failed(); };
  listener.onAdOpening = OnMainThread(&AdmobController::HandleOnAdOpened);
  listener.onAdClosed = OnMainThread(&AdmobController::HandleOnAdClosed);
  return listener;
}

AdListener AdmobController::RewardedHandlers() {
  AdListener listener;
  listener.onAdLoaded = OnMainThread(&AdmobController::HandleRewardedAdLoaded);
  const auto failedToLoad = OnMainThread(&AdmobController::HandleRewardedAdFailedToLoad);
  listener.onAdFailedToLoad = [failedToLoad](const AdError&) { failedToLoad(); };
  listener.onAdOpening = OnMainThread(&AdmobController::HandleRewardedAdOpening);
  const auto failedToShow = OnMainThread(&AdmobController::HandleRewardedAdFailedToShow);
  listener.onAdFailedToShow = [failedToShow](const AdError&) { failedToShow(); };
  const auto earned = OnMainThread(&AdmobController::HandleUserEarnedReward);
  // The service's reward details are dropped; HandleUserEarnedReward credits the fixed
  // REWARD_AMOUNT instead.
  listener.onUserEarnedReward = [earned](const Reward&) { earned(); };
  listener.onAdClosed = OnMainThread(&AdmobController::HandleRewardedAdClosed);
  return listener;
}

void AdmobController::RequestBannerAd() {
  // The old banner is destroyed before a new one is made. If there is no SDK the pointer then
  // stays empty, and ShowBanner and HideBanner do nothing.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  AdSdk* sdk = AdSdk::instance.Get();
  if (!sdk) {
    return;
  }
  bannerView = sdk->CreateBanner(bannerUnitId, AdSize::SmartBanner, AdPosition::Bottom);
  // Subscribing comes before loading so that no event of the load is missed.
  bannerView->Subscribe(BannerAndInterstitialHandlers());
  bannerView->LoadAd(AdRequest{});
}

void AdmobController::ShowBanner() {
  if (bannerView) {
    bannerView->Show();
  }
}

void AdmobController::HideBanner() {
  if (bannerView) {
    bannerView->Hide();
  }
}

// Replaces whatever interstitial is held, so one that was loaded but not shown is discarded too.
void AdmobController::RequestAndLoadInterstitialAd() {
  DestroyInterstitialAd();
  AdSdk* sdk = AdSdk::instance.Get();
  if (!sdk) {
    return;
  }
  interstitialAd = sdk->CreateInterstitial(interstitialUnitId);
  interstitialAd->Subscribe(BannerAndInterstitialHandlers());
  interstitialAd->LoadAd(AdRequest{});
}

void AdmobController::ShowInterstitial() {
  // An ad that is still loading is skipped, not waited for: the call simply shows nothing.
  if (interstitialAd && interstitialAd->IsLoaded()) {
    interstitialAd->Show();
  }
}

void AdmobController::DestroyInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
}

void AdmobController::CreateAndLoadRewardedAd() {
  // Without an SDK this returns before touching `rewardedAd`, which keeps its earlier value.
  AdSdk* sdk = AdSdk::instance.Get();
  if (!sdk) {
    return;
  }
  rewardedAd = sdk->CreateRewarded(rewardedUnitId);
  rewardedAd->Subscribe(RewardedHandlers());
  rewardedAd->LoadAd(AdRequest{});
}

void AdmobController::ShowRewardedAd() {
  if (IsRewardedAdLoaded()) {
    rewardedAd->Show();
  }
}

bool AdmobController::IsRewardedAdLoaded() const {
  // Also covers the empty pointer, which ShowRewardedAd relies on before it calls Show.
  return rewardedAd && rewardedAd->IsLoaded();
}

void AdmobController::HandleOnAdLoaded() {
  Log::Info("HandleAdLoaded event received");
}

void AdmobController::HandleOnAdFailedToLoad() {
  Log::Info("HandleFailedToReceiveAd event received with message: ");
}

void AdmobController::HandleOnAdOpened() {
  Log::Info("HandleAdOpened event received");
}

void AdmobController::HandleOnAdClosed() {
  Log::Info("HandleAdClosed event received");
  // Reached when either a banner or an interstitial closes, and both are requested anew in either
  // case.
  RequestAndLoadInterstitialAd();
  RequestBannerAd();
}

void AdmobController::HandleRewardedAdLoaded() {
  Log::Info("HandleRewardedAdLoaded event received");
}

void AdmobController::HandleRewardedAdFailedToLoad() {
  Log::Info("HandleRewardedAdFailedToLoad event received with message: ");
}

void AdmobController::HandleRewardedAdOpening() {
  Log::Info("HandleRewardedAdOpening event received");
}

void AdmobController::HandleRewardedAdFailedToShow() {
  Log::Info("HandleRewardedAdFailedToShow event received with message: ");
}

void AdmobController::HandleRewardedAdClosed() {
  // The reward, if any, came just before: a video that closes is no longer the second
  // chance's, so the next one pays rubies again even when this one was skipped.
  PlainFlags::SetAdvidieo(0);
  // Requests the next video right away, so that it can be loaded by the time one is asked for.
  CreateAndLoadRewardedAd();
}

void AdmobController::HandleUserEarnedReward() {
  // A video not started by a second chance pays REWARD_AMOUNT and leaves the game state alone. The
  // flag has to be read before HandleRewardedAdClosed resets it, or a second chance would be paid
  // out as currency.
  if (PlainFlags::GetAdvidieo() != PlainFlags::FROM_SECOND_CHANCE) {
    CurrencyController::CreditBalance(REWARD_AMOUNT);
    return;
  }
  // The offer may already be gone; the second chance is still granted below.
  if (VideoBack* offer = VideoBack::instance.Get()) {
    offer->Close();
  }
  GameState::pauseGame = false;
  SphereController::BackwardAds();
  // The second chance is used up, so a later video counts as an ordinary one.
  PlainFlags::SetAdvidieo(0);
}
