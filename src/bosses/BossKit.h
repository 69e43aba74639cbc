#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

class World;

// Small steps every boss takes: finding the cannon, showing an effect from the template
// registry, flashing on a hit.
namespace BossKit {

// The object tagged "Cannon", or none.
GameObject* FindCannon(World& world);
// A copy of the template `name` at `position`, unrotated; none when the name is empty or no
// template has it (a boss does its part whether or not the scene has the effect).
GameObject* SpawnEffect(World& world, const std::string& name, const Vec3& position);
// The same in front of `at` (z − 1), where hit and death effects show.
GameObject* SpawnEffectInFront(World& world, const std::string& name, const GameObject& at);
// Flashes the object's HurtFlashEffect, when it has one.
void FlashHurt(GameObject& boss);

}  // namespace BossKit
