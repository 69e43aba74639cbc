#pragma once

#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"

// The ruby packs on the shop's ruby tab, in the store's product order.
struct RubyPack {
  int rubies;
  bool noAds;  // buying it switches advertising off
};
inline constexpr RubyPack RUBY_PACKS[] = {
    {50, false}, {120, false}, {300, false}, {700, true}, {1600, true}};

void RegisterShopTemplates(TemplateRegistry& templates);
