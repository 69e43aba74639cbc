#pragma once

// The stored music and sound switches (both on by default). Music and Sound read them and apply
// them to playback; toggles and the pause dialog set them.
class AudioSwitches {
 public:
  static bool MusicEnabled();  // "music_enabled"
  static void SetMusicEnabled(bool enabled);
  static bool SoundEnabled();  // "sound_enabled"
  static void SetSoundEnabled(bool enabled);
};
