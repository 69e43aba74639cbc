#pragma once

// What the dialogs and the play session ask of the advertising service, which registers itself
// here. Without one (no advertising yet, headless runs, tests) every request does nothing.
class AdsLink {
 public:
  static inline AdsLink* instance = nullptr;

  virtual ~AdsLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Shows the full-screen advertisement if one has loaded.
  virtual void ShowInterstitial() = 0;

  static void ShowBannerIfPresent() {
    if (instance) {
      instance->ShowBanner();
    }
  }
  static void HideBannerIfPresent() {
    if (instance) {
      instance->HideBanner();
    }
  }
  static void ShowInterstitialIfPresent() {
    if (instance) {
      instance->ShowInterstitial();
    }
  }
};
