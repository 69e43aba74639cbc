#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

// The oscillator shapes of the synthesizer. Square, pulse and saw are band-limited at their
// edges so high notes stay clean; noise is a chip-style shift register stepped at the tone's
// pitch, so a higher pitch gives a brighter hiss.
enum class Wave { Sine, Triangle, Square, Pulse25, Pulse12, Saw, Noise };

// One note: a waveform with a pitch glide, an envelope and optional filters.
struct Tone {
  Wave wave = Wave::Sine;
  float hz = 440;
  float endHz = 0;       // pitch reached at the very end (exponential glide); 0 = steady
  float seconds = 0.1f;  // held part, before the release
  float gain = 0.5f;
  float attack = 0.004f;  // seconds from silence to full level
  float decay = 0;        // seconds for the level to fall to 1/e while held; 0 = no decay
  float release = 0.03f;  // seconds of fade after the held part
  float vibratoHz = 0;
  float vibratoDepth = 0;  // fraction of the pitch (0.03 is about half a semitone)
  float lowpassHz = 0;     // one-pole low-pass cut-off; 0 = none
  float endLowpassHz = 0;  // cut-off reached at the end; 0 = steady
  float highpassHz = 0;    // one-pole high-pass cut-off; 0 = none
};

// A mono sample buffer that tones are added into. An effect buffer grows to fit its notes; a
// loop buffer has a fixed length and wraps the tails of its last notes round to its start, so
// the loop joins without a click.
class Synth {
 public:
  static Synth Effect(int sampleRate) { return Synth(sampleRate, 0, false); }
  static Synth Loop(int sampleRate, float seconds) { return Synth(sampleRate, seconds, true); }

  void Add(float startSeconds, const Tone& tone);
  int SampleRate() const { return sampleRate_; }
  // Scales the buffer to `peak`, or less where that would make its RMS level exceed a given
  // `loudness` (so a buzzy square is not much louder than a soft bell), and hands it out.
  std::shared_ptr<const AudioClip> Finish(std::string name, float peak, float loudness = 0);

 private:
  Synth(int sampleRate, float seconds, bool wrap);

  int sampleRate_;
  bool wrap_;
  std::vector<float> samples_;
  std::uint16_t noiseRegister_ = 1;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midiNote);
