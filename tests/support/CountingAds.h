#pragma once

#include "engine/Object.h"
#include "engine/World.h"
#include "shell/AdsLink.h"

// The advertising service as tests see it: counts what the game asks of it. It lives on its
// own object, kept across scene loads, and is the registered service while that object lives.
struct CountingAds : Behaviour, AdsLink {
  void Awake() override { instance = this; }
  void ShowBanner() override { ++bannersShown; }
  void HideBanner() override { ++bannersHidden; }
  void ShowInterstitial() override { ++interstitials; }
  int bannersShown = 0, bannersHidden = 0, interstitials = 0;

  static CountingAds& AddTo(World& world) {
    GameObject* holder = world.CreateObject("CountingAds");
    holder->dontDestroyOnLoad = true;
    return *holder->AddComponent<CountingAds>();
  }
};
