/*
 * Turns the ball enums into their exact names and back. Each pair of functions shares one table,
 * in which a name's position is its enum value, so both directions agree as long as the table
 * follows the enum's order.
 */
#include "chain/SphereKinds.h"

#include <array>

#include "chain/EnumNames.h"

namespace {

// Position is the value: Pusher = 5 is the sixth entry. An entry moved or inserted here without
// the same change in SphereType would shift every later name.
constexpr std::array<std::string_view, 14> SPHERE_TYPE_NAMES = {
    "Sphere1", "Sphere2",     "Sphere3", "Sphere4", "Sphere5", "Pusher", "MultiColor",
    "Bomb",    "WillExplode", "Trace",   "Color",   "Hidden",  "Black",  "Convat"};

constexpr std::array<std::string_view, 6> SPHERE_STATUS_NAMES = {
    "Preparing", "Joining", "Moving", "Flying", "Exploding", "Destroyed"};

constexpr std::array<std::string_view, NUM_BALL_BOOSTER_TYPES> BALL_BOOSTER_NAMES = {
    "Rain", "Bomb", "MultiColor", "Color", "Backward"};

}  // namespace

std::string_view ToString(SphereType type) {
  return EnumName(SPHERE_TYPE_NAMES, type);
}
std::string_view ToString(SphereStatus status) {
  return EnumName(SPHERE_STATUS_NAMES, status);
}
std::string_view ToString(BallBoosterType booster) {
  return EnumName(BALL_BOOSTER_NAMES, booster);
}

std::optional<SphereType> ParseSphereType(std::string_view name) {
  return EnumFromName<SphereType>(SPHERE_TYPE_NAMES, name);
}
std::optional<SphereStatus> ParseSphereStatus(std::string_view name) {
  return EnumFromName<SphereStatus>(SPHERE_STATUS_NAMES, name);
}
std::optional<BallBoosterType> ParseBallBoosterType(std::string_view name) {
  return EnumFromName<BallBoosterType>(BALL_BOOSTER_NAMES, name);
}
