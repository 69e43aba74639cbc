/*
 * Gives bosses effect and flash helpers that do nothing when the template or the flash component
 * is absent, so a missing effect never stops a hit or a death. Callers that use a returned object
 * must check it for null.
 */
#include "bosses/BossKit.h"

#include "bosses/HurtFlashEffect.h"
#include "engine/World.h"

namespace BossKit {

GameObject* FindCannon(World& world) {
  return world.FindWithTag("Cannon");
}

GameObject* SpawnEffect(World& world, const std::string& name, const Vec3& position) {
  if (name.empty() || !world.templates().Has(name)) {
    return nullptr;
  }
  return world.Instantiate(name, position);
}

GameObject* SpawnEffectInFront(World& world, const std::string& name, const GameObject& at) {
  return SpawnEffect(world, name, at.Position() - Vec3{0, 0, 1});
}

void FlashHurt(GameObject& boss) {
  if (HurtFlashEffect* flash = boss.GetComponent<HurtFlashEffect>()) {
    flash->Flash();
  }
}

}  // namespace BossKit
