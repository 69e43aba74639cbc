#pragma once

#include <cstddef>

// Bounds a content file cannot get past, so a hostile or mistyped file is refused with a
// message instead of taking the game's memory or time. Each is far above what any level needs.

// Level records and path sets are a few kilobytes.
inline constexpr std::size_t MAX_RECORD_BYTES = 1 << 20;
inline constexpr std::size_t MAX_PATH_SET_BYTES = 1 << 20;
// Waves of a level, and balls of one wave (1000 balls are over 500 units of chain).
inline constexpr std::size_t MAX_WAVES = 1000;
inline constexpr int MAX_WAVE_BALLS = 1000;
// Points of one point list of a record, and control points of one path.
inline constexpr std::size_t MAX_POINTS = 1000;
inline constexpr std::size_t MAX_CONTROL_POINTS = 1000;
// Coordinates in world units; the board is about 11 by 19. Far below float's range, so the
// path curves and the distances between balls stay finite.
inline constexpr float MAX_COORDINATE = 100000;
// A boss of a level record: its hearts, speeds (world units per second), times (seconds) and
// way points (on the board, about 11 by 19 around the origin).
inline constexpr int MAX_BOSS_HEALTH = 1000;
inline constexpr float MAX_BOSS_SPEED = 50;
inline constexpr float MAX_BOSS_SECONDS = 600;
inline constexpr float MAX_BOSS_X = 8;
inline constexpr float MAX_BOSS_Y = 12;
