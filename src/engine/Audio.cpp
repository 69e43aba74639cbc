/*
 * Plays clips by resampling them and summing them into one float buffer. Play and PlayOneShot fill
 * a channel's voices; Mix clears the buffer, has each channel add its voices and move them on,
 * then bends the sum toward ±1. Channels and mixer share one mutex, held for the whole of a Mix.
 * Mixing only marks a finished voice inactive; its clip stays held until the voice is overwritten
 * or destroyed.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

// Below the knee the mix passes unchanged; above it the curve bends toward ±1 with no corner.
constexpr float SOFT_CLIP_KNEE = 0.8f;

// `over` measures the excess in units of the room between knee and 1, and over / (1 + over) stays
// below 1 as it grows. An input of 1.0 gives over = 1 and returns 0.9; 1.2 gives over = 2 and
// about 0.93.
float SoftClip(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude <= SOFT_CLIP_KNEE) {
    return x;
  }
  const float over = (magnitude - SOFT_CLIP_KNEE) / (1 - SOFT_CLIP_KNEE);
  return std::copysign(SOFT_CLIP_KNEE + (1 - SOFT_CLIP_KNEE) * over / (1 + over), x);
}

// Mixing divides by the clip's length and needs a positive rate to move forward, so both ways of
// starting a voice check here first.
bool CanPlay(const std::shared_ptr<const AudioClip>& clip) {
  return clip && clip->sampleRate > 0 && !clip->samples.empty();
}

}  // namespace

void AudioClip::SetSamples(const std::vector<float>& levels) {
  samples.resize(levels.size());
  std::transform(levels.begin(), levels.end(), samples.begin(), [](float level) {
    // Clamping first keeps the product within ±32767, which fits 16 bits; 0.5 becomes 16383.5 and
    // rounds to 16384.
    return std::int16_t(std::lround(std::clamp(level, -1.0f, 1.0f) * FULL_SCALE));
  });
}

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
  const std::lock_guard lock(mixer_.mutex_);
  clip_ = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioChannel::Clip() const {
  const std::lock_guard lock(mixer_.mutex_);
  return clip_;
}

void AudioChannel::Play(bool loop) {
  const std::lock_guard lock(mixer_.mutex_);
  // Cleared before the check, so Play without a playable clip still ends the old sound.
  main_ = Voice{};
  if (CanPlay(clip_)) {
    main_ = Voice{clip_, 0, 1, 1, loop, true};
    ++mixer_.started_;
  }
}

void AudioChannel::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale,
                               float pitch) {
  if (!CanPlay(clip)) {
    return;
  }
  const std::lock_guard lock(mixer_.mutex_);
  // A free slot, or else the overlay nearest its end: the one the ear misses least.
  auto progress = [](const Voice& v) {
    // A free slot scores 2.0, an overlay at sample 90 of 100 scores 0.9, and the highest score is
    // taken.
    return v.active ? v.position / double(v.clip->samples.size()) : 2.0;
  };
  Voice* slot = &*std::max_element(
      overlays_.begin(), overlays_.end(),
      [&progress](const Voice& a, const Voice& b) { return progress(a) < progress(b); });
  *slot = Voice{std::move(clip), 0, volumeScale, pitch > 0 ? pitch : 1, false, true};
  ++mixer_.started_;
}

void AudioChannel::Stop() {
  const std::lock_guard lock(mixer_.mutex_);
  main_ = Voice{};
  overlays_.fill(Voice{});
}

bool AudioChannel::IsPlaying() const {
  const std::lock_guard lock(mixer_.mutex_);
  return main_.active ||
         std::any_of(overlays_.begin(), overlays_.end(), [](const Voice& v) { return v.active; });
}

void AudioChannel::SetVolume(float volume) {
  const std::lock_guard lock(mixer_.mutex_);
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioChannel::Volume() const {
  const std::lock_guard lock(mixer_.mutex_);
  return volume_;
}

void AudioChannel::SetMute(bool mute) {
  const std::lock_guard lock(mixer_.mutex_);
  mute_ = mute;
}

bool AudioChannel::Mute() const {
  const std::lock_guard lock(mixer_.mutex_);
  return mute_;
}

// Takes no lock because Mix already holds the mutex, which is not recursive: calling Volume() or
// IsPlaying() from here would deadlock.
void AudioChannel::MixInto(float* out, int frames, int outputRate) {
  auto mixVoice = [&](Voice& voice) {
    if (!voice.active) {
      return;
    }
    const AudioClip& clip = *voice.clip;
    const std::size_t size = clip.samples.size();
    const double length = double(size);
    // Resampling step: clip samples per output sample.
    const double step = double(clip.sampleRate) * voice.pitch / outputRate;
    const float gain = mute_ ? 0.0f : volume_ * voice.gain;
    if (gain == 0) {
      // Silent voices still move on, so a muted effect ends when it would have been heard.
      voice.position += step * frames;
      if (voice.position >= length) {
        // One buffer may pass several loops: length 100 and position 250 give 50.
        voice.position = voice.loop ? std::fmod(voice.position, length) : length;
        voice.active = voice.loop;
      }
      return;
    }
    for (int i = 0; i < frames; ++i) {
      // Tested before reading, so the index stays inside the clip; a voice that ends exactly with
      // the buffer turns inactive in the next Mix.
      if (voice.position >= length) {
        if (!voice.loop) {
          voice.active = false;
          return;
        }
        voice.position = std::fmod(voice.position, length);
      }
      // Position 2.25 gives index 2 and fraction 0.25: three quarters of sample 2 plus a quarter
      // of sample 3.
      const auto index = std::size_t(voice.position);
      const float fraction = float(voice.position - double(index));
      // Linear interpolation; a loop blends its last sample into its first.
      const std::size_t next = index + 1 < size ? index + 1 : (voice.loop ? 0 : index);
      const float here = clip.At(index);
      out[i] += gain * (here + (clip.At(next) - here) * fraction);
      voice.position += step;
    }
  };
  mixVoice(main_);
  for (Voice& overlay : overlays_) {
    mixVoice(overlay);
  }
}

AudioChannel& AudioMixer::CreateChannel() {
  const std::lock_guard lock(mutex_);
  // Each channel has its own allocation, so the returned reference stays valid when the vector
  // grows.
  channels_.push_back(std::make_unique<AudioChannel>(*this));
  return *channels_.back();
}

void AudioMixer::DestroyChannel(AudioChannel* channel) {
  const std::lock_guard lock(mutex_);
  std::erase_if(channels_, [channel](const auto& owned) { return owned.get() == channel; });
}

void AudioMixer::Mix(float* out, int frames) {
  assert(frames >= 0);
  const std::lock_guard lock(mutex_);
  std::fill(out, out + frames, 0.0f);
  for (const auto& channel : channels_) {
    channel->MixInto(out, frames, outputRate_);
  }
  for (int i = 0; i < frames; ++i) {
    out[i] = SoftClip(out[i]);
  }
}

int AudioMixer::OutputRate() const {
  const std::lock_guard lock(mutex_);
  return outputRate_;
}

void AudioMixer::SetOutputRate(int rate) {
  assert(rate > 0);
  const std::lock_guard lock(mutex_);
  // Positions count clip samples, so playing voices carry on from the same place with a new step.
  outputRate_ = rate;
}

// Counts only starts that passed CanPlay; stopping does not lower it.
int AudioMixer::StartedCount() const {
  const std::lock_guard lock(mutex_);
  return started_;
}
