#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/AdLoadWorker.h"
#include "shell/AdSdk.h"

class HouseAdScreen;

// Names of the templates the house ads show (the scenes register them).
inline constexpr const char* HOUSE_AD_BANNER = "HouseAd_Banner";
inline constexpr const char* HOUSE_AD_INTERSTITIAL = "HouseAd_Interstitial";
inline constexpr const char* HOUSE_AD_REWARDED = "HouseAd_Rewarded";
inline constexpr const char* HOUSE_AD_LANDING = "HouseAd_Landing";

// The advertising service of this build: "house ads", the game's own promotions, standing in
// for an ad network. Loads are answered by a worker thread after the load time of the "ads"
// settings, filled at their fill rate; what it shows are copies of the templates above, kept
// on this object so they outlive scene loads as a network's ads do. It lives on the service
// object and registers itself as the AdSdk.
class HouseAds : public Behaviour, public AdSdk {
 public:
  static inline Instance<HouseAds> instance;
  // How load times are counted: in frames unless the game runs in a window.
  static inline AdLoadWorker::Clock clock = AdLoadWorker::Clock::Frames;

  // From the "ads" settings unless changed before the object wakes.
  float loadSeconds = 0;
  double fillRate = 0;
  bool failEveryLoad = false;

  HouseAds();
  ~HouseAds() override;

  void Awake() override;
  void Update() override;

  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::unique_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

  // The full-screen ad or page on screen, if any.
  HouseAdScreen* OpenScreen() const;

  // Shared by an ad object and its loads: the listener and what the network answered.
  struct Core;
  // Asks the network for an ad for `core`.
  void StartLoad(const std::shared_ptr<Core>& core);
  // Puts a copy of `templateName` on screen; null when the template is missing.
  HouseAdScreen* OpenAdScreen(const char* templateName);

 private:
  std::unique_ptr<AdLoadWorker> worker_;
  int promotions_ = 0;  // how many have been shown: each ad shows the next promotion
};
