/*
 * Names the ice tower's shot template, empty while no MonoUtils exists.
 */
#include "bosses/FireTower.h"

#include "chain/MonoUtils.h"

std::string FireTower::ShotTemplate() const {
  const MonoUtils* utils = MonoUtils::instance.Get();
  return utils ? utils->IceCoverFire : std::string();
}
