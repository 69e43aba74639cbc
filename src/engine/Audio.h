#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Sound in the engine: clips of mono samples and channels that play them. The mixer is our
// own; a back end pulls mixed samples from it (on its audio thread, hence the lock). Without a
// back end nothing is heard and everything else behaves the same.

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, in [-1, 1]

  float Length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0; }
};

class AudioMixer;

// One audio channel: a looping or one-shot voice plus any number of one-shot overlays.
class AudioChannel {
 public:
  explicit AudioChannel(AudioMixer& mixer) : mixer_(mixer) {}

  void SetClip(std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> Clip() const;
  void Play(bool loop = false);   // starts the channel's clip from the beginning
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  void Stop();                    // stops the clip and every overlay
  bool IsPlaying() const;

  void SetVolume(float volume);
  float Volume() const;
  void SetMute(bool mute);
  bool Mute() const;

 private:
  friend class AudioMixer;
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;
    float gain = 1;
    bool loop = false;
  };
  AudioMixer& mixer_;
  std::shared_ptr<const AudioClip> clip_;
  std::vector<Voice> voices_;
  float volume_ = 1;
  bool mute_ = false;
};

class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 44100) : outputRate_(outputRate) {}

  AudioChannel& CreateChannel();
  // Adds the channels' voices into `out` (mono, `frames` samples), advancing them.
  void Mix(float* out, int frames);
  int OutputRate() const { return outputRate_; }
  void SetOutputRate(int rate);
  // Everything ever started, for tests and the disk-recording back end.
  int StartedCount() const;

 private:
  friend class AudioChannel;
  mutable std::recursive_mutex mutex_;
  int outputRate_;
  int started_ = 0;
  std::vector<std::unique_ptr<AudioChannel>> channels_;
};
