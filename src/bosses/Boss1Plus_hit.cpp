/*
 * Passes a shot's hit on to the current Boss1plus instance, or drops it when there is none.
 */
#include "bosses/Boss1Plus_hit.h"

#include "bosses/FamilyBoss.h"

void Boss1Plus_hit::OnTriggerEnter(GameObject& other) {
  if (!FamilyBoss::IsShot(other)) {
    return;
  }
  if (FamilyBoss* boss = FamilyBoss::InstanceOf(BossKind::Boss1plus)) {
    boss->MMMOnHit();
  }
}
