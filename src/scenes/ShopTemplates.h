#pragma once

#include "engine/World.h"

// Names of the shop's and the rating prompt's templates.
inline constexpr const char* DIALOG_SHOP = "Dialog_Shop";
inline constexpr const char* DIALOG_RATE = "Dialog_Rate";

// The ruby packs on the shop's ruby tab, in the store's product order.
struct RubyPack {
  int rubies;
  bool noAds;  // buying it switches advertising off
};
inline constexpr RubyPack RUBY_PACKS[] = {
    {50, false}, {120, false}, {300, false}, {700, true}, {1600, true}};

void RegisterShopTemplates(TemplateRegistry& templates);
