#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "scenes/BoardView.h"

class MonoUtils;

// Template names of the hazards of boss levels: the ball thrower and the fire tower the
// record asks for, the ice tower and the flowers that the hazard boards stand in their
// scenery, the shots they throw, and the effect of a fire or ice shot striking a ball.
inline constexpr const char* BOSS1 = "Boss1";
inline constexpr const char* BOSS3 = "Boss3";
inline constexpr const char* FIRE_TOWER = "FireTower";
inline constexpr const char* BOSS3_FIRE = "Boss3Fire";
inline constexpr const char* ICE_COVER_FIRE = "IceCoverFire";
inline constexpr const char* BOSS3_FIRE_HIT = "Boss3FireHit";
inline constexpr const char* FALLING_FLOWER = "HoaBooter";
inline constexpr const char* HOMING_FLOWER = "HoaBooterDan";
inline constexpr const char* FLOWERBOSTER = "Flowerboster";
inline constexpr const char* FLOWERDAN = "Flowerdan";
// Boards whose scenery holds hazards: two ice towers, and two flowers with their shots'
// settling spot.
inline constexpr const char* TOWER_BOARD = "BoardTowers";
inline constexpr const char* FLOWER_BOARD = "BoardFlowers";

// Registers the templates above.
void RegisterHazardTemplates(TemplateRegistry& templates);
// Names the hazard templates in the play scene's registry.
void FillHazardNames(MonoUtils& utils);
// The boards with hazards in their scenery.
std::vector<std::string> HazardBoardNames();
// How the hazard board of that template name paints; none for another name.
std::optional<BoardView::Style> HazardBoardStyle(std::string_view name);
