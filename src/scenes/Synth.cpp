/*
 * Renders tones into a float buffer and turns the finished mix into an audio clip. Add works out
 * where a tone starts, makes room for it in a growing buffer and picks the Render instance for its
 * waveform. Render runs oscillator, filters and envelope for each sample and adds the result, so
 * overlapping tones mix. Finish scales the whole sum once and empties the buffer, so it comes
 * after the last Add.
 */
#include "scenes/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

constexpr float TWO_PI = 6.28318531f;

// Sine of a phase in turns, to within about 0.1%: a parabola with one refinement step, cheap
// enough to run per sample for every voice.
float FastSin(float turns) {
  float x = turns - std::floor(turns);
  x = x < 0.5f ? x : x - 1.0f;  // [-0.5, 0.5)
  // A quarter turn gives y = 2 - 1 = 1 and stays 1 after refinement; a twelfth gives y = 0.556,
  // which the next line pulls to 0.5.
  const float y = 8 * x - 16 * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// Polynomial band-limited step: smooths a jump of the waveform over one sample either side,
// which removes most of the aliasing of a naive square or saw.
float PolyBlep(float phase, float dt) {
  if (phase < dt) {
    const float t = phase / dt;
    // Runs from -1 at the wrap to 0 one step later; the branch below climbs from 0 to 1 just
    // before the wrap. Added to a jump from -1 to 1, both sides meet at 0.
    return t + t - t * t - 1;
  }
  if (phase > 1 - dt) {
    const float t = (phase - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

float Pulse(float phase, float dt, float width) {
  float value = phase < width ? 1.0f : -1.0f;
  value += PolyBlep(phase, dt);
  // Phase counted from the falling edge: it wraps to 0 at `width`, so the same correction can be
  // subtracted there.
  float fall = phase + 1 - width;
  fall = fall >= 1 ? fall - 1 : fall;
  value -= PolyBlep(fall, dt);
  return value - (2 * width - 1);  // no offset, whatever the width
}

template <Wave WAVE>
float Oscillate(float phase, float dt, float noise) {
  if constexpr (WAVE == Wave::Sine) {
    return FastSin(phase);
  } else if constexpr (WAVE == Wave::Triangle) {
    return 1 - 4 * std::fabs(phase - 0.5f);
  } else if constexpr (WAVE == Wave::Square) {
    return Pulse(phase, dt, 0.5f);
  } else if constexpr (WAVE == Wave::Pulse25) {
    return Pulse(phase, dt, 0.25f);
  } else if constexpr (WAVE == Wave::Pulse12) {
    return Pulse(phase, dt, 0.125f);
  } else if constexpr (WAVE == Wave::Saw) {
    return 2 * phase - 1 - PolyBlep(phase, dt);
  } else {
    return noise;
  }
}

// One-pole filter coefficient for a cut-off; w/(1+w) stays below 1 for any cut-off, so a
// sweep can pass the sample rate without blowing up.
float OnePole(float cutoffHz, int sampleRate) {
  const float w = TWO_PI * cutoffHz / float(sampleRate);
  return w / (1 + w);
}

// Per-sample factor that takes `from` to `to` over `samples` samples.
float GlideFactor(float from, float to, int samples) {
  // An end value of 0 means steady, so the factor is 1 and changes nothing.
  return from > 0 && to > 0 && samples > 0 ? std::pow(to / from, 1.0f / float(samples)) : 1.0f;
}

// Where a tone writes: `size` samples from `first`, wrapping round when `wrap` is set.
struct Target {
  float* samples;
  std::size_t size;
  std::size_t first;
  bool wrap;
};

// One tone, with the waveform fixed at compile time so the per-sample loop has no switch.
template <Wave WAVE>
void Render(const Tone& tone, int sampleRate, const Target& target, std::uint16_t& noiseRegister) {
  const auto rate = float(sampleRate);
  const float perSample = 1.0f / rate;
  const int held = int(tone.seconds * rate);
  // At least one sample, since releaseStep divides by it. Add counts held and released samples the
  // same way, or an effect would overrun its buffer.
  const int released = std::max(1, int(tone.release * rate));
  const int total = held + released;

  const float pitchGlide = GlideFactor(tone.hz, tone.endHz, total);
  const bool sweepCutoff = tone.lowpassHz > 0 && tone.endLowpassHz > 0;
  const float cutoffGlide = sweepCutoff ? GlideFactor(tone.lowpassHz, tone.endLowpassHz, total) : 1;
  const float decayFactor = tone.decay > 0 ? std::exp(-1.0f / (tone.decay * rate)) : 1.0f;
  const float attackStep = tone.attack > 0 ? perSample / tone.attack : 1.0f;
  const float releaseStep = 1.0f / float(released);
  const float highpass = tone.highpassHz > 0 ? OnePole(tone.highpassHz, sampleRate) : 0.0f;
  const float vibratoStep = tone.vibratoHz * perSample;

  float hz = tone.hz;
  float cutoff = tone.lowpassHz;
  float lowpass = cutoff > 0 ? OnePole(cutoff, sampleRate) : 0.0f;
  float phase = 0;
  float vibratoPhase = 0;
  float level = 0;
  float decayLevel = 1;
  float noise = 1;
  float lowState = 0;
  float highState = 0;
  std::size_t at = target.wrap ? target.first % target.size : target.first;
  for (int i = 0; i < total; ++i) {
    float pitch = hz;
    if (tone.vibratoDepth > 0) {
      pitch *= 1 + tone.vibratoDepth * FastSin(vibratoPhase);
      vibratoPhase += vibratoStep;
    }
    const float step = pitch * perSample;
    // The cap at half a turn keeps the two PolyBlep windows from overlapping; the phase still
    // advances by the full step.
    float value = Oscillate<WAVE>(phase, std::min(step, 0.5f), noise);
    phase += step;
    // A loop, as one step can exceed a whole turn; noise is clocked once per turn passed.
    while (phase >= 1) {
      phase -= 1;
      if constexpr (WAVE == Wave::Noise) {
        // 15-bit shift register with the feedback of the classic sound chips.
        const auto bit = std::uint16_t((noiseRegister ^ (noiseRegister >> 1)) & 1);
        noiseRegister = std::uint16_t((noiseRegister >> 1) | (bit << 14));
        noise = (noiseRegister & 1) ? 1.0f : -1.0f;
      }
    }

    if (lowpass > 0) {
      lowState += lowpass * (value - lowState);
      value = lowState;
      if (sweepCutoff) {
        cutoff *= cutoffGlide;
        lowpass = OnePole(cutoff, sampleRate);
      }
    }
    if (highpass > 0) {
      // highState follows the slow part of the signal, and subtracting it leaves the fast part.
      highState += highpass * (value - highState);
      value -= highState;
    }

    level = std::min(1.0f, level + attackStep);
    // With 4 release samples the fade runs 1, 0.75, 0.5, 0.25.
    const float fade = i < held ? 1.0f : float(total - i) * releaseStep;
    target.samples[at] += tone.gain * level * decayLevel * fade * value;
    // A tone longer than the loop goes round again and adds to itself; an effect has room for the
    // whole tone.
    if (++at == target.size && target.wrap) {
      at = 0;
    }
    hz *= pitchGlide;
    decayLevel *= decayFactor;
  }
}

}  // namespace

Synth::Synth(int sampleRate, float seconds, bool wrap)
    : sampleRate_(sampleRate),
      wrap_(wrap),
      samples_(std::size_t(std::lround(seconds * float(sampleRate)))) {
  assert(sampleRate > 0);
  // A loop needs a length, because Render takes the start modulo the size.
  assert(!wrap || !samples_.empty());
}

void Synth::Add(float startSeconds, const Tone& tone) {
  const auto rate = float(sampleRate_);
  const auto first = std::size_t(std::lround(std::max(0.0f, startSeconds) * rate));
  if (!wrap_) {
    const auto total =
        std::size_t(tone.seconds * rate) + std::size_t(std::max(1, int(tone.release * rate)));
    // Only grows, so an earlier tone's tail is kept. It must precede data() below, since resizing
    // can move the samples.
    samples_.resize(std::max(samples_.size(), first + total));
  }
  const Target target{samples_.data(), samples_.size(), first, wrap_};
  switch (tone.wave) {
    case Wave::Sine:
      Render<Wave::Sine>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Triangle:
      Render<Wave::Triangle>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Square:
      Render<Wave::Square>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Pulse25:
      Render<Wave::Pulse25>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Pulse12:
      Render<Wave::Pulse12>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Saw:
      Render<Wave::Saw>(tone, sampleRate_, target, noiseRegister_);
      break;
    case Wave::Noise:
      Render<Wave::Noise>(tone, sampleRate_, target, noiseRegister_);
      break;
  }
}

std::shared_ptr<const AudioClip> Synth::Finish(std::string name, float peak, float loudness) {
  float loudest = 0;
  double energy = 0;
  for (const float s : samples_) {
    loudest = std::max(loudest, std::fabs(s));
    energy += double(s) * s;
  }
  // Silence or an empty buffer skips scaling, which would divide by zero.
  if (loudest > 0) {
    float scale = peak / loudest;
    if (loudness > 0) {
      const auto rms = float(std::sqrt(energy / double(samples_.size())));
      // With peak 0.8, loudest 1.6, loudness 0.2 and RMS 0.8, the peak allows 0.5 but the loudness
      // only 0.25, so the loudest sample ends at 0.4.
      scale = std::min(scale, loudness / rms);
    }
    for (float& s : samples_) {
      s *= scale;
    }
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate_;
  clip->SetSamples(samples_);
  // Frees the storage and leaves the size at 0, so a loop can take no more tones after this.
  std::vector<float>().swap(samples_);
  return clip;
}

float NoteHz(float midiNote) {
  // Twelve notes up doubles the pitch: 81 gives 880 Hz.
  return 440.0f * std::pow(2.0f, (midiNote - 69) / 12.0f);
}
