#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The kinds, statuses and carried boosters of a ball. Every subsystem uses these values, and
// the ball class exposes the first two as Sphere::Type and Sphere::Status.

enum class SphereType : int32_t {
  Sphere1 = 0,  // Sphere1..Sphere5: the ordinary colours; the value is the colour index
  Sphere2 = 1,
  Sphere3 = 2,
  Sphere4 = 3,
  Sphere5 = 4,
  Pusher = 5,       // closes a wave
  MultiColor = 6,   // wild ball, matches its neighbours
  Bomb = 7,         // shot that blows up the balls around its target
  WillExplode = 8,  // declared, never given to a ball
  Trace = 9,        // the path-trace marker
  Color = 10,       // shot that recolours the balls around its target
  Hidden = 11,      // shows no colour until revealed
  Black = 12,       // matches other black balls, but is not an ordinary colour
  Convat = 13,      // obstacle: never matches, destroyed by a shot
};

enum class SphereStatus : int32_t {
  Preparing = 0,  // waiting in the cannon
  Joining = 1,    // sliding into a slot of a chain
  Moving = 2,     // on a path; also the status of a new ball
  Flying = 3,     // shot and in flight
  Exploding = 4,  // being removed by an explosion
  Destroyed = 5,
};

// The booster a chain ball may carry; also the booster ids of stocks, buttons and the shop.
enum class BallBoosterType : int32_t {
  Rain = 0,
  Bomb = 1,
  MultiColor = 2,
  Color = 3,
  Backward = 4,
};

inline constexpr int NUM_ORDINARY_COLORS = 5;
inline constexpr int NUM_BALL_BOOSTER_TYPES = 5;

// True for Sphere1..Sphere5.
constexpr bool IsOrdinaryColor(SphereType type) {
  return type >= SphereType::Sphere1 && type <= SphereType::Sphere5;
}

// Exact value names ("Sphere1", "Hidden", ...); an empty view for a value outside the enum.
std::string_view ToString(SphereType type);
std::string_view ToString(SphereStatus status);
std::string_view ToString(BallBoosterType booster);

// The value with exactly this name (case matters), or none.
std::optional<SphereType> ParseSphereType(std::string_view name);
std::optional<SphereStatus> ParseSphereStatus(std::string_view name);
std::optional<BallBoosterType> ParseBallBoosterType(std::string_view name);
