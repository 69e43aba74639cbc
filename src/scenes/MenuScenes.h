#pragma once

#include "engine/World.h"

// Templates of the level map: a level's button and the mark of the level to play next.
inline constexpr const char* MAP_LEVEL_BUTTON = "Map_LevelButton";
inline constexpr const char* MAP_NEXT_LEVEL = "Map_NextLevel";

// The map's layout, interface units from the bottom of its content: the first level's height,
// the climb from one level to the next, the room above the last, and the road's swing.
inline constexpr float MAP_FIRST_LEVEL_Y = 260;
inline constexpr float MAP_LEVEL_STEP = 220;
inline constexpr float MAP_TOP_ROOM = 560;
inline constexpr float MAP_ROAD_SWING = 300;
// The map shows at most this many levels, however many records there are.
inline constexpr int MAP_MAX_LEVELS = 999;

void RegisterMenuTemplates(TemplateRegistry& templates);

// Fills an empty world with the home scene: the title, Play, the options and Quit.
void BuildHomeScene(World& world);
// Fills an empty world with the level map: one button per level record, from Level_1 on while
// the records follow one another.
void BuildMapScene(World& world);

// The level records the map shows: Level_1 to Level_N, the first missing number ends them.
int CountLevelRecords();
