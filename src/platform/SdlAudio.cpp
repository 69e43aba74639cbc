#include "platform/SdlAudio.h"

#include <SDL.h>

#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace {

constexpr int OUTPUT_RATE = 44100;
// About 23 ms at 44.1 kHz: short enough that a shot is heard with its flash.
constexpr Uint16 BUFFER_FRAMES = 1024;

}  // namespace

SdlAudio::SdlAudio(AudioMixer& mixer) : mixer_(mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no audio device (") + SDL_GetError() + "): playing without sound");
    return;
  }
  subsystemStarted_ = true;

  SDL_AudioSpec wanted{};
  wanted.freq = OUTPUT_RATE;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = BUFFER_FRAMES;
  wanted.callback = &SdlAudio::Pull;
  wanted.userdata = &mixer_;
  SDL_AudioSpec obtained{};
  // Any other format or channel count SDL converts for us; a different rate the mixer follows.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    // The subsystem stays until the end: stopping it waits for SDL's device watcher to wake
    // (a tenth of a second with ALSA), which would stall the game while it plays.
    Log::Info(std::string("no audio device (") + SDL_GetError() + "): playing without sound");
    return;
  }
  mixer_.SetOutputRate(obtained.freq);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) {
    // Returns once the callback has finished, so the mixer is never read after this.
    SDL_CloseAudioDevice(device_);
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::Pull(void* mixer, std::uint8_t* stream, int bytes) {
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                       bytes / int(sizeof(float)));
}
