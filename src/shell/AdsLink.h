#pragma once

#include "engine/Instance.h"

// What the dialogs and the play session ask of the advertising service, which registers itself
// here (AdmobController). Without one (advertising switched off by broken settings, tests)
// every request does nothing.
class AdsLink {
 public:
  static inline Instance<AdsLink> instance;

  virtual ~AdsLink() = default;

  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Shows the full-screen advertisement if one has loaded.
  virtual void ShowInterstitial() = 0;

  static void ShowBannerIfPresent() {
    if (AdsLink* ads = instance.Get()) {
      ads->ShowBanner();
    }
  }
  static void HideBannerIfPresent() {
    if (AdsLink* ads = instance.Get()) {
      ads->HideBanner();
    }
  }
  static void ShowInterstitialIfPresent() {
    if (AdsLink* ads = instance.Get()) {
      ads->ShowInterstitial();
    }
  }
};
