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
// The board's bound, centred on the origin: a shot that leaves it is taken off the board.
inline constexpr float BOARD_HALF_WIDTH = 5.9f;
inline constexpr float BOARD_HALF_HEIGHT = 10.1f;
// A hazard's firing interval in seconds: shorter than the thrower's half-second throw would
// let throws pile up; longer than an hour is a typo.
inline constexpr float MIN_HAZARD_INTERVAL = 0.5f;
inline constexpr float MAX_HAZARD_INTERVAL = 3600;
// A hazard's shot speed, world units per second (the board is about 20 units tall).
inline constexpr float MAX_SHOT_SPEED = 100;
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
