/*
 * Keeps two booleans in CPlayerPrefs; a getter and its setter must use the same key, or a change
 * would never be read back.
 */
#include "shell/AudioSwitches.h"

#include "shell/CPlayerPrefs.h"

bool AudioSwitches::MusicEnabled() {
  return CPlayerPrefs::GetBool("music_enabled", true);
}
void AudioSwitches::SetMusicEnabled(bool enabled) {
  CPlayerPrefs::SetBool("music_enabled", enabled);
}
bool AudioSwitches::SoundEnabled() {
  return CPlayerPrefs::GetBool("sound_enabled", true);
}
void AudioSwitches::SetSoundEnabled(bool enabled) {
  CPlayerPrefs::SetBool("sound_enabled", enabled);
}
