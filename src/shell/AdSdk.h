#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Instance.h"

// The advertising service as the game talks to it, shaped like a mobile advertising SDK: ad
// objects for a banner, an interstitial and a rewarded video, each created with its ad unit,
// loaded with a request and then shown. Whatever stands behind it (the house ads of this
// build, a real SDK later) registers itself in `AdSdk::instance`.
//
// Events may be raised on any thread, as a real SDK raises them on its own: a listener must
// hand them to the main thread before it touches game state.

// What is asked for with a load: nothing here (no keywords, no targeting).
struct AdRequest {};

struct AdError {
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

// The events of one ad object; an unset one is not raised. Banners and interstitials raise the
// first four; rewarded videos all of them.
struct AdListener {
  std::function<void()> onAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;
  std::function<void()> onAdOpening;
  std::function<void()> onAdClosed;
  std::function<void(const AdError&)> onAdFailedToShow;
  std::function<void(const Reward&)> onUserEarnedReward;
};

// What every ad object can do. Loading reports through the listener; an ad that has not loaded
// cannot be shown.
class AdUnit {
 public:
  virtual ~AdUnit() = default;

  // Replaces the listener; set it before loading.
  virtual void Subscribe(AdListener listener) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // On screen now (a banner: visible; a full-screen ad: open).
  virtual bool IsShowing() const = 0;
  virtual void Show() = 0;
  // Takes the ad off the screen and ends it; no event is raised after this.
  virtual void Destroy() = 0;
};

// A strip that shows itself once loaded, unless hidden. A press on it opens the advertiser's
// page, which raises opening and, when the player comes back, closed.
class BannerView : public AdUnit {
 public:
  virtual void Hide() = 0;
};

// A full-screen ad, shown once per load.
class InterstitialAd : public AdUnit {};

// A full-screen video that earns the player a reward when watched to its end.
class RewardedAd : public AdUnit {};

class AdSdk {
 public:
  static inline Instance<AdSdk> instance;

  virtual ~AdSdk() = default;

  // Starts the service; `onComplete` is told when it is ready (on any thread).
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};
