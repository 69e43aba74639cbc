#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Sound in the engine: clips of mono samples and channels that play them. The mixer is our
// own; a back end pulls mixed samples from it (on its audio thread, hence the lock). Without a
// back end nothing is heard and everything else behaves the same.

struct AudioClip {
  // A sample of FULL_SCALE is heard at 1.
  static constexpr float FULL_SCALE = 32767;

  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;  // mono, 16 bits: half the memory of floats, unheard

  float Length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0; }
  // Sample `i` in [-1, 1].
  float At(std::size_t i) const { return float(samples[i]) * (1 / FULL_SCALE); }
  // Keeps `levels` (beyond ±1 held at ±1) rounded to the nearest of the 16-bit steps.
  void SetSamples(const std::vector<float>& levels);
};

class AudioMixer;

// One audio channel: a main clip that may loop, plus a few one-shot overlays. The channel's
// volume and mute apply to all of them; a muted channel keeps playing, unheard.
class AudioChannel {
 public:
  // Overlays heard at once; one more replaces the overlay that has played the longest.
  static constexpr int MAX_OVERLAYS = 8;

  explicit AudioChannel(AudioMixer& mixer) : mixer_(mixer) {}
  AudioChannel(const AudioChannel&) = delete;
  AudioChannel& operator=(const AudioChannel&) = delete;

  // The main clip, started by Play; changing it leaves what is playing alone.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> Clip() const;
  void Play(bool loop = false);  // starts the main clip from the beginning
  // `pitch` 2 plays an octave higher (and twice as fast).
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1, float pitch = 1);
  void Stop();  // stops the main clip and every overlay
  bool IsPlaying() const;

  void SetVolume(float volume);  // clamped to [0, 1]
  float Volume() const;
  void SetMute(bool mute);
  bool Mute() const;

 private:
  friend class AudioMixer;
  struct Voice {
    // Released on the main thread only, so the audio thread never frees a clip.
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in samples of the clip
    float gain = 1;
    float pitch = 1;  // playback rate
    bool loop = false;
    bool active = false;
  };
  // Adds the channel's voices into `out` and advances them; the mixer's lock is held.
  void MixInto(float* out, int frames, int outputRate);

  AudioMixer& mixer_;
  std::shared_ptr<const AudioClip> clip_;
  Voice main_;
  std::array<Voice, MAX_OVERLAYS> overlays_;
  float volume_ = 1;
  bool mute_ = false;
};

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

  // Channels live until destroyed here or until the mixer goes.
  AudioChannel& CreateChannel();
  void DestroyChannel(AudioChannel* channel);
  // Writes the mix of every channel into `out` (mono, `frames` samples), advancing the voices.
  // Loud sums are bent softly toward ±1 instead of being cut. Allocates nothing.
  void Mix(float* out, int frames);
  int OutputRate() const;
  void SetOutputRate(int rate);
  // Everything ever started, for tests and the disk-recording back end.
  int StartedCount() const;

 private:
  friend class AudioChannel;
  mutable std::mutex mutex_;
  int outputRate_;
  int started_ = 0;
  std::vector<std::unique_ptr<AudioChannel>> channels_;
};
