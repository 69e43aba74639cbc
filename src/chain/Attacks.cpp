/*
 * Converts the cannon and bullet enumerations to their names and back through one table each, so
 * both directions agree.
 */
#include "chain/Attacks.h"

#include <array>

#include "chain/EnumNames.h"

namespace {

// Position in the table is the enumeration value: "Up" at index 1 is ShooterType::Up. Reordering
// one without the other changes what names mean.
constexpr std::array<std::string_view, 3> SHOOTER_TYPE_NAMES = {"Rotate", "Up", "Down"};
constexpr std::array<std::string_view, 4> BULLET_TYPE_NAMES = {"None", "ChangeBallColor",
                                                               "AutoChangeColor", "IceCover"};

}  // namespace

std::string_view ToString(ShooterType type) {
  return EnumName(SHOOTER_TYPE_NAMES, type);
}
std::string_view ToString(NEW_BULLET_TYPE type) {
  return EnumName(BULLET_TYPE_NAMES, type);
}

std::optional<ShooterType> ParseShooterType(std::string_view name) {
  return EnumFromName<ShooterType>(SHOOTER_TYPE_NAMES, name);
}
std::optional<NEW_BULLET_TYPE> ParseBulletType(std::string_view name) {
  return EnumFromName<NEW_BULLET_TYPE>(BULLET_TYPE_NAMES, name);
}
