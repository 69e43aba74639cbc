#pragma once

#include <cstdint>

class AudioMixer;

// Plays a mixer through an SDL audio device (mono 32-bit float at 44.1 kHz, or whatever rate
// the device insists on). A machine without a usable device gets one info line and silence;
// everything else runs as before. Close it (destroy it) before the mixer goes.
class SdlAudio {
 public:
  explicit SdlAudio(AudioMixer& mixer);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool IsOpen() const { return device_ != 0; }

 private:
  // SDL's callback, on the audio thread: fills the device buffer from the mixer.
  static void Pull(void* mixer, std::uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
};
