/*
 * Feeds the record's interval and speed, the shot's template name and the throw sound to the Tower
 * base. Without a MonoUtils instance the template name is empty.
 */
#include "bosses/Boss3.h"

#include "chain/MonoUtils.h"
#include "shell/Sound.h"

void Boss3::TakeRecordSettings(BossSlot /*slot*/, const Attacks& record) {
  fireInterval = record.boss3_FireInterval;
  fireSpeed = record.boss3_FireSpeed;
}

std::string Boss3::ShotTemplate() const {
  const MonoUtils* utils = MonoUtils::instance.Get();
  return utils ? utils->boss3Fire : std::string();
}

void Boss3::OnThrow() {
  Sound::PlayIfPresent(Sound::Others::Boss3);
}
