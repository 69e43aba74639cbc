#pragma once

#include <array>

#include "engine/Object.h"
#include "shell/Dialog.h"

class TabBehaviour;

// The shop: boosters for rubies on tab 0, ruby packs on tab 1. Chains freeze half a second
// after it starts. Opened from the second-chance offer, closing it brings that offer back.
class ShopDialog : public Dialog {
 public:
  static constexpr int BOOSTER_TAB = 0;
  static constexpr int RUBY_TAB = 1;
  // Rubies per booster purchase, and boosters granted per purchase by booster id (Rain, Bomb,
  // MultiColor, Color, Backward).
  static constexpr int BOOSTER_PRICE = 10;
  static constexpr std::array<int, 5> BOOSTER_NUMBERS = {1, 3, 4, 5, 5};
  static constexpr float TOAST_SECONDS = 1.5f;

  Ref<TabBehaviour> tabs;

  void Start() override;
  // Closing the shop by the back key is closing it by its own button.
  void OnBackKey() override;

  void OnBuyBoosterClick(int boosterID);
  // Buys the ruby pack at `index` through the store; without a store, says so.
  void BuyProduct(int index);
  // Closes the shop: back to the second-chance offer when it came from there, else play goes on.
  void DongShop();
  void SetTab(int index);

  // Opens a new shop on `tab` over whatever the scene's dialog manager shows (the footer's
  // empty boosters, the map's shop button).
  static void Open(int tab);
  // Opens a new shop on the ruby tab in place of the second-chance offer, which comes back
  // when the shop closes.
  static void OpenForSecondChance();

 private:
  static void ShowOnTab(int tab);
};
