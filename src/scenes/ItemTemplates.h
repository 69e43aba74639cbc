#pragma once

#include "engine/World.h"

class MonoUtils;

// Template names of the pick-up items, the falling bomb of the rain, the booster markers and
// the footer of the play screen.
inline constexpr const char* ITEM_BOMB = "ItemBomb";
inline constexpr const char* ITEM_COLOR = "ItemColor";
inline constexpr const char* ITEM_MULTI_COLOR = "ItemMultiColor";
inline constexpr const char* ITEM_PAUSE = "ItemPause";
inline constexpr const char* ITEM_BACKWARD = "ItemBackward";
inline constexpr const char* ITEM_RAIN_BOMB = "ItemRainBomb";
inline constexpr const char* ITEM_COIN = "ItemCoin";
inline constexpr const char* RAIN_BOMB = "RainBomb";
inline constexpr const char* BOOSTER_FOLLOWER = "BoosterFollower";
inline constexpr const char* CHANGE_COLOR_FX = "ChangeColorFX";
// The footer band with one button per booster kind, each with its stock counter. The play
// scene copies it once.
inline constexpr const char* FOOTER = "Footer";

// Interface units of the footer: its band's centre height and size, and its buttons.
inline constexpr float FOOTER_Y = -880;
inline constexpr float FOOTER_HEIGHT = 160;
inline constexpr float FOOTER_BUTTON_SPACING = 210;
inline constexpr float FOOTER_BUTTON_WIDTH = 180;
inline constexpr float FOOTER_BUTTON_HEIGHT = 128;

// Registers the templates above.
void RegisterItemTemplates(TemplateRegistry& templates);
// Names them in the play scene's registry: the six items that explosions may drop (the rain
// of bombs last, the rarest), the falling bomb and the two markers. The coin item is left out.
void FillItemNames(MonoUtils& utils);
