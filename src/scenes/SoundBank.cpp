/*
 * Builds the game's audio clips from code: effect functions layer a few tones on a Synth, and
 * RenderSong turns the SONGS table into looping tracks. SoundBank::Synthesize starts the tracks as
 * separate tasks, makes the effects meanwhile, then collects everything into the bank's clip
 * lists. A filled bank can hand those lists to newly added Sound and Music components or to ones
 * that already exist. Effects and buttons are stored by position and music by enum value, so list
 * order matters for the first two. The tasks share only the constant table, since each render owns
 * its Synth.
 */
#include "scenes/SoundBank.h"

#include <array>
#include <cassert>
#include <cmath>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "scenes/Synth.h"
#include "shell/Music.h"
#include "shell/Sound.h"

namespace {

using Clip = std::shared_ptr<const AudioClip>;

// Effects are short, so full rate costs little; the music is chip-style and loses nothing at
// half rate, which halves the start-up work.
constexpr int EFFECT_RATE = 44100;
// A clip at 22050 Hz can hold nothing above 11025 Hz. The lead is lowpassed at 3200 and the
// arpeggio at 2500, well under that, and the hat's 6000 Hz highpass still leaves it a band to
// sound in.
constexpr int MUSIC_RATE = 22050;
// Peaks leave room for several effects over the music before the mixer has to bend anything.
constexpr float EFFECT_PEAK = 0.85f;
// RMS level no effect goes above, so buzzy and soft effects sound about as loud.
constexpr float EFFECT_LOUDNESS = 0.25f;
// Lower than EFFECT_PEAK, so a click on a button stays below the effects.
constexpr float BUTTON_PEAK = 0.6f;
// Under half of EFFECT_PEAK, which keeps a steadily playing track beneath the effects.
constexpr float MUSIC_PEAK = 0.4f;

// The clip's name comes from the enum, but its slot in the bank comes from its place in
// Synthesize's list. A new effect therefore needs both to agree.
std::string EffectName(Sound::Others type) {
  return std::string(Sound::Name(type));
}

// A struck bell: the fundamental with a quickly dying inharmonic partial and a softer octave.
void AddBell(Synth& synth, float start, float hz, float gain, float seconds) {
  // Decay and release scale with the length, so long and short bells keep the same shape: 0.9
  // seconds gives a decay of 0.36 and a release of 0.27.
  synth.Add(start, {.wave = Wave::Sine,
                    .hz = hz,
                    .seconds = seconds,
                    .gain = gain,
                    .attack = 0.002f,
                    .decay = seconds * 0.4f,
                    .release = seconds * 0.3f});
  // 2.76 is not a whole multiple, so this partial does not blend into the fundamental: 440 Hz puts
  // it near 1214 Hz. Its decay and release are fixed, so the strike dies just as fast on a long
  // bell.
  synth.Add(start, {.wave = Wave::Sine,
                    .hz = hz * 2.76f,
                    .seconds = seconds * 0.3f,
                    .gain = gain * 0.3f,
                    .attack = 0.001f,
                    .decay = 0.06f,
                    .release = 0.05f});
  // The octave gets half the bell's length and a quarter of its gain, so it colours the start and
  // leaves the end to the fundamental.
  synth.Add(start, {.wave = Wave::Sine,
                    .hz = hz * 2,
                    .seconds = seconds * 0.5f,
                    .gain = gain * 0.25f,
                    .attack = 0.002f,
                    .decay = seconds * 0.2f,
                    .release = 0.1f});
}

// A short blip, the voice of text and interface sounds.
void AddBlip(Synth& synth, float start, Wave wave, float hz, float seconds, float gain) {
  // The brief attack and release ramp the edges, because a wave cut off in mid-swing is heard as a
  // click. The lowpass takes the harsh top off square and pulse waves.
  synth.Add(start, {.wave = wave,
                    .hz = hz,
                    .seconds = seconds,
                    .gain = gain,
                    .attack = 0.002f,
                    .release = 0.015f,
                    .lowpassHz = 6000});
}

// The square wave falls about two and a half octaves, from 1500 to 260 Hz, in 0.11 seconds, which
// makes the zap.
Clip Shoot() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Square,
            .hz = 1500,
            .endHz = 260,
            .seconds = 0.11f,
            .gain = 0.5f,
            .decay = 0.08f,
            .release = 0.03f,
            .lowpassHz = 5000});
  // A burst of only 20 ms gives the shot a sharp front without hiding the falling tone.
  s.Add(0, {.wave = Wave::Noise,
            .hz = 9000,
            .seconds = 0.02f,
            .gain = 0.15f,
            .decay = 0.015f,
            .release = 0.01f});
  return s.Finish(EffectName(Sound::Others::Shoot), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Three very short layers make one tick: a high falling sine for the tap, a lower triangle for
// body and 4 ms of noise for the contact.
Clip Hit() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 1100,
            .endHz = 700,
            .seconds = 0.015f,
            .gain = 0.6f,
            .attack = 0.001f,
            .decay = 0.02f,
            .release = 0.02f});
  s.Add(0, {.wave = Wave::Triangle,
            .hz = 420,
            .endHz = 380,
            .seconds = 0.03f,
            .gain = 0.5f,
            .attack = 0.001f,
            .decay = 0.03f,
            .release = 0.03f});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 6000,
            .seconds = 0.004f,
            .gain = 0.2f,
            .attack = 0.0005f,
            .release = 0.004f,
            .lowpassHz = 4000});
  return s.Finish(EffectName(Sound::Others::Hit), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Noise, a falling low sine and a late crackle are layered, since none of them alone has both the
// blast and the weight.
Clip Explosion() {
  Synth s = Synth::Effect(EFFECT_RATE);
  // The lowpass closes from 4000 to 150 Hz while the noise fades, so the blast begins bright and
  // ends as a rumble.
  s.Add(0, {.wave = Wave::Noise,
            .hz = 15000,
            .seconds = 0.6f,
            .gain = 0.7f,
            .attack = 0.002f,
            .decay = 0.25f,
            .release = 0.2f,
            .lowpassHz = 4000,
            .endLowpassHz = 150});
  s.Add(0, {.wave = Wave::Sine,
            .hz = 110,
            .endHz = 35,
            .seconds = 0.35f,
            .gain = 0.6f,
            .attack = 0.002f,
            .decay = 0.15f,
            .release = 0.1f});
  // Starting 20 ms late, the rougher noise follows the first blast instead of merging with it.
  s.Add(0.02f, {.wave = Wave::Noise,
                .hz = 3000,
                .seconds = 0.1f,
                .gain = 0.3f,
                .decay = 0.05f,
                .release = 0.05f});
  return s.Finish(EffectName(Sound::Others::Explosion), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A quick upward sweep under three notes, 91, 96 and 100, that enter 40 ms apart. The later notes
// are longer than that gap, so they overlap and end as a chord.
Clip Match() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 500,
            .endHz = 1400,
            .seconds = 0.06f,
            .gain = 0.5f,
            .attack = 0.001f,
            .decay = 0.05f,
            .release = 0.02f});
  s.Add(0, {.wave = Wave::Triangle,
            .hz = NoteHz(91),
            .seconds = 0.05f,
            .gain = 0.2f,
            .decay = 0.04f,
            .release = 0.03f});
  s.Add(0.04f, {.wave = Wave::Sine,
                .hz = NoteHz(96),
                .seconds = 0.12f,
                .gain = 0.25f,
                .decay = 0.06f,
                .release = 0.05f});
  s.Add(0.08f, {.wave = Wave::Sine,
                .hz = NoteHz(100),
                .seconds = 0.12f,
                .gain = 0.2f,
                .decay = 0.06f,
                .release = 0.05f});
  return s.Finish(EffectName(Sound::Others::Match), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The sound swells instead of striking: the noise takes 0.2 seconds to reach full level while its
// lowpass opens from 500 to 3000 Hz.
Clip FireBall() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Noise,
            .hz = 14000,
            .seconds = 0.3f,
            .gain = 0.6f,
            .attack = 0.2f,
            .release = 0.25f,
            .lowpassHz = 500,
            .endLowpassHz = 3000});
  s.Add(0, {.wave = Wave::Saw,
            .hz = 80,
            .endHz = 50,
            .seconds = 0.35f,
            .gain = 0.3f,
            .attack = 0.1f,
            .release = 0.2f,
            .lowpassHz = 300});
  // Entering at 0.1 seconds, this low-rate noise adds crackle once the swell is under way.
  s.Add(0.1f, {.wave = Wave::Noise,
               .hz = 1500,
               .seconds = 0.3f,
               .gain = 0.15f,
               .attack = 0.05f,
               .decay = 0.2f,
               .release = 0.1f});
  return s.Finish(EffectName(Sound::Others::FireBall), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Ten separate blips step down over a continuous falling triangle, which ties the steps together.
Clip MoveBack() {
  Synth s = Synth::Effect(EFFECT_RATE);
  float hz = 1200;
  for (int k = 0; k < 10; ++k) {
    // Blips of 30 ms start 45 ms apart, so each is heard as its own step. The last starts at 0.405
    // seconds, inside the triangle's 0.45.
    AddBlip(s, float(k) * 0.045f, Wave::Square, hz, 0.03f, 0.3f);
    // Multiplying gives equal musical steps, where subtracting would make the low ones wider. From
    // 1200 Hz the tenth blip lands near 278 Hz.
    hz *= 0.85f;
  }
  s.Add(0, {.wave = Wave::Triangle,
            .hz = 900,
            .endHz = 200,
            .seconds = 0.45f,
            .gain = 0.3f,
            .release = 0.05f,
            .vibratoHz = 18,
            .vibratoDepth = 0.08f});
  return s.Finish(EffectName(Sound::Others::MoveBack), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Two bells seven semitones apart, a fifth. The second enters after 0.12 seconds while the first,
// 0.9 long, is still ringing, so they sound together.
Clip Pause() {
  Synth s = Synth::Effect(EFFECT_RATE);
  AddBell(s, 0, NoteHz(81), 0.4f, 0.9f);
  AddBell(s, 0.12f, NoteHz(88), 0.35f, 0.9f);
  return s.Finish(EffectName(Sound::Others::Pause), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Three rising notes lead into a held major chord with the top note an octave above the first.
Clip Win() {
  Synth s = Synth::Effect(EFFECT_RATE);
  const std::array<int, 3> rise = {72, 76, 79};
  for (std::size_t k = 0; k < rise.size(); ++k) {
    s.Add(float(k) * 0.12f, {.wave = Wave::Pulse25,
                             .hz = NoteHz(float(rise[k])),
                             .seconds = 0.1f,
                             .gain = 0.35f,
                             .release = 0.03f,
                             .lowpassHz = 4000});
  }
  // 0.36 is 3 * 0.12, the moment a fourth note of the rise would fall. The chord and bass below
  // use the same start, so changing the rise's spacing means changing all of them.
  s.Add(0.36f, {.wave = Wave::Pulse25,
                .hz = NoteHz(84),
                .seconds = 0.7f,
                .gain = 0.35f,
                .decay = 1.2f,
                .release = 0.25f,
                .vibratoHz = 6,
                .vibratoDepth = 0.006f,
                .lowpassHz = 4000});
  // The inner chord notes have about a third of the top note's gain, so the melody's last note
  // stays in front.
  for (const int note : {76, 79}) {
    s.Add(0.36f, {.wave = Wave::Square,
                  .hz = NoteHz(float(note)),
                  .seconds = 0.7f,
                  .gain = 0.12f,
                  .decay = 1.0f,
                  .release = 0.25f,
                  .lowpassHz = 2500});
  }
  s.Add(0.36f, {.wave = Wave::Triangle,
                .hz = NoteHz(48),
                .seconds = 0.7f,
                .gain = 0.35f,
                .decay = 1.0f,
                .release = 0.25f});
  return s.Finish(EffectName(Sound::Others::Win), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Four notes fall by single semitones, each doubled an octave lower by a triangle.
Clip Fail() {
  Synth s = Synth::Effect(EFFECT_RATE);
  const std::array<int, 4> fall = {67, 66, 65, 64};
  for (std::size_t k = 0; k < fall.size(); ++k) {
    // Only the last note is long, fades and wobbles. The first three pass zero for decay and
    // vibrato, so they stay plain and short at 0.2 seconds within their 0.25 spacing.
    const bool last = k + 1 == fall.size();
    const float start = float(k) * 0.25f;
    const float hz = NoteHz(float(fall[k]));
    s.Add(start, {.wave = Wave::Square,
                  .hz = hz,
                  .seconds = last ? 0.7f : 0.2f,
                  .gain = 0.3f,
                  .decay = last ? 0.6f : 0,
                  .release = last ? 0.25f : 0.04f,
                  .vibratoHz = last ? 6.0f : 0,
                  .vibratoDepth = last ? 0.02f : 0,
                  .lowpassHz = 2000});
    // Halving the frequency drops exactly one octave. Start, length and release match the square
    // above, so the pair is heard as one voice.
    s.Add(start, {.wave = Wave::Triangle,
                  .hz = hz / 2,
                  .seconds = last ? 0.7f : 0.2f,
                  .gain = 0.3f,
                  .decay = last ? 0.6f : 0,
                  .release = last ? 0.25f : 0.04f});
  }
  return s.Finish(EffectName(Sound::Others::Fail), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The notes climb, dip once from 96 to 91 and climb again, which makes the run shimmer rather than
// read as a plain scale.
Clip ChangeColor() {
  Synth s = Synth::Effect(EFFECT_RATE);
  const std::array<int, 7> sparkle = {84, 88, 91, 96, 91, 96, 100};
  for (std::size_t k = 0; k < sparkle.size(); ++k) {
    // Each note lasts 50 ms but the next starts after 35 ms, so neighbours overlap. The last one
    // starts at 0.21 seconds and ends within the 0.3 second sweep below.
    s.Add(float(k) * 0.035f, {.wave = Wave::Sine,
                              .hz = NoteHz(float(sparkle[k])),
                              .seconds = 0.05f,
                              .gain = 0.25f,
                              .decay = 0.08f,
                              .release = 0.06f});
  }
  s.Add(0, {.wave = Wave::Sine,
            .hz = 1500,
            .endHz = 2500,
            .seconds = 0.3f,
            .gain = 0.15f,
            .attack = 0.05f,
            .release = 0.08f,
            .vibratoHz = 12,
            .vibratoDepth = 0.03f});
  return s.Finish(EffectName(Sound::Others::ChangeColor), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The same two-note call is played twice, the second time 0.3 seconds later.
Clip Warming() {
  Synth s = Synth::Effect(EFFECT_RATE);
  for (const float start : {0.0f, 0.3f}) {
    s.Add(start, {.wave = Wave::Pulse25,
                  .hz = NoteHz(79),
                  .seconds = 0.1f,
                  .gain = 0.35f,
                  .attack = 0.01f,
                  .release = 0.03f,
                  .lowpassHz = 3000});
    // Note 74 is a fourth below 79, and its 0.14 offset leaves a 40 ms gap after the first note.
    s.Add(start + 0.14f, {.wave = Wave::Pulse25,
                          .hz = NoteHz(74),
                          .seconds = 0.1f,
                          .gain = 0.35f,
                          .attack = 0.01f,
                          .release = 0.03f,
                          .lowpassHz = 3000});
    // The low note spans both calls above it: 0.14 plus 0.1 seconds is its length of 0.24. It
    // leaves 60 ms before the repeat.
    s.Add(start, {.wave = Wave::Triangle,
                  .hz = NoteHz(55),
                  .seconds = 0.24f,
                  .gain = 0.3f,
                  .attack = 0.01f,
                  .release = 0.04f});
  }
  return s.Finish(EffectName(Sound::Others::Warming), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Three rising chord notes, the last one held longer so that the blip sounds finished.
Clip Text1() {
  Synth s = Synth::Effect(EFFECT_RATE);
  AddBlip(s, 0, Wave::Square, NoteHz(84), 0.03f, 0.3f);
  AddBlip(s, 0.05f, Wave::Square, NoteHz(88), 0.03f, 0.3f);
  AddBlip(s, 0.1f, Wave::Square, NoteHz(91), 0.05f, 0.3f);
  return s.Finish(EffectName(Sound::Others::Text1), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Two notes falling by a fourth, the second held longer.
Clip Text2() {
  Synth s = Synth::Effect(EFFECT_RATE);
  AddBlip(s, 0, Wave::Pulse25, NoteHz(81), 0.05f, 0.3f);
  AddBlip(s, 0.07f, Wave::Pulse25, NoteHz(76), 0.07f, 0.3f);
  return s.Finish(EffectName(Sound::Others::Text2), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Alternates notes 93 and 95 four times at 30 ms intervals, fast enough to be heard as a trill.
Clip Text3() {
  Synth s = Synth::Effect(EFFECT_RATE);
  for (int k = 0; k < 4; ++k) {
    AddBlip(s, float(k) * 0.03f, Wave::Triangle, NoteHz(k % 2 ? 95.0f : 93.0f), 0.025f, 0.4f);
  }
  return s.Finish(EffectName(Sound::Others::Text3), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A sweep from 600 to 1200 Hz, then after a 30 ms gap a blip on the 1200 Hz where the sweep ended.
Clip Text4() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 600,
            .endHz = 1200,
            .seconds = 0.08f,
            .gain = 0.4f,
            .release = 0.02f});
  AddBlip(s, 0.11f, Wave::Sine, 1200, 0.04f, 0.4f);
  return s.Finish(EffectName(Sound::Others::Text4), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A saw sags from 110 to 80 Hz with a slow 6 percent wobble. The square holds at 55 Hz, an octave
// under the saw's start, and the low filters keep both dark.
Clip Boss1() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Saw,
            .hz = 110,
            .endHz = 80,
            .seconds = 0.35f,
            .gain = 0.5f,
            .attack = 0.02f,
            .release = 0.1f,
            .vibratoHz = 9,
            .vibratoDepth = 0.06f,
            .lowpassHz = 900});
  s.Add(0, {.wave = Wave::Square,
            .hz = 55,
            .seconds = 0.35f,
            .gain = 0.3f,
            .attack = 0.02f,
            .release = 0.1f,
            .lowpassHz = 400});
  return s.Finish(EffectName(Sound::Others::Boss1), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Pitch and lowpass fall together, so the sound loses brightness as it drops. The short noise only
// sharpens its start.
Clip Boss2() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Saw,
            .hz = 900,
            .endHz = 120,
            .seconds = 0.2f,
            .gain = 0.5f,
            .release = 0.05f,
            .lowpassHz = 5000,
            .endLowpassHz = 800});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 9000,
            .seconds = 0.05f,
            .gain = 0.2f,
            .decay = 0.03f,
            .release = 0.02f});
  return s.Finish(EffectName(Sound::Others::Boss2), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A falling square gives the blow, and the two sines ring on after it.
Clip Boss2Hit() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Square,
            .hz = 330,
            .endHz = 220,
            .seconds = 0.15f,
            .gain = 0.4f,
            .decay = 0.1f,
            .release = 0.05f,
            .lowpassHz = 3000});
  // 1870 and 2630 Hz are not in a simple ratio, about 1 to 1.41, so they ring like struck metal
  // rather than forming a chord. The higher one is shorter and fades first.
  s.Add(0, {.wave = Wave::Sine,
            .hz = 1870,
            .seconds = 0.3f,
            .gain = 0.2f,
            .decay = 0.15f,
            .release = 0.1f});
  s.Add(0, {.wave = Wave::Sine,
            .hz = 2630,
            .seconds = 0.2f,
            .gain = 0.15f,
            .decay = 0.1f,
            .release = 0.08f});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 12000,
            .seconds = 0.03f,
            .gain = 0.3f,
            .decay = 0.02f,
            .release = 0.02f});
  return s.Finish(EffectName(Sound::Others::Boss2_hit), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The sine's drop from 150 to 40 Hz carries the thump, while noise with a closing lowpass adds
// debris that grows duller.
Clip Boss3() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 150,
            .endHz = 40,
            .seconds = 0.3f,
            .gain = 0.7f,
            .attack = 0.002f,
            .decay = 0.12f,
            .release = 0.1f});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 6000,
            .seconds = 0.25f,
            .gain = 0.4f,
            .decay = 0.08f,
            .release = 0.08f,
            .lowpassHz = 2500,
            .endLowpassHz = 300});
  return s.Finish(EffectName(Sound::Others::Boss3), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Bells start every 0.09 seconds but last 0.5, so by 0.27 all four are sounding and the run
// becomes a chord.
Clip StarLevel() {
  Synth s = Synth::Effect(EFFECT_RATE);
  const std::array<int, 4> stars = {88, 91, 95, 100};
  for (std::size_t k = 0; k < stars.size(); ++k) {
    AddBell(s, float(k) * 0.09f, NoteHz(float(stars[k])), 0.3f, 0.5f);
  }
  return s.Finish(EffectName(Sound::Others::StarLevel), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// Noise brightens while a wavering sine climbs from 500 to 1500 Hz, both swelling in softly.
Clip BallHidden() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Noise,
            .hz = 14000,
            .seconds = 0.2f,
            .gain = 0.25f,
            .attack = 0.1f,
            .release = 0.08f,
            .lowpassHz = 1000,
            .endLowpassHz = 6000});
  s.Add(0, {.wave = Wave::Sine,
            .hz = 500,
            .endHz = 1500,
            .seconds = 0.22f,
            .gain = 0.3f,
            .attack = 0.02f,
            .release = 0.04f,
            .vibratoHz = 20,
            .vibratoDepth = 0.02f});
  // This note starts at 0.22 seconds, exactly when the rising sine's length is over. Changing that
  // length means moving this start as well.
  s.Add(0.22f, {.wave = Wave::Sine,
                .hz = NoteHz(93),
                .seconds = 0.1f,
                .gain = 0.25f,
                .decay = 0.15f,
                .release = 0.1f});
  return s.Finish(EffectName(Sound::Others::BallHidden), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The bright noise is highpassed at 2000 Hz, which leaves the low range to the falling triangle.
Clip Bang() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Noise,
            .hz = 18000,
            .seconds = 0.08f,
            .gain = 0.6f,
            .attack = 0.0005f,
            .decay = 0.04f,
            .release = 0.03f,
            .highpassHz = 2000});
  s.Add(0, {.wave = Wave::Triangle,
            .hz = 180,
            .endHz = 90,
            .seconds = 0.08f,
            .gain = 0.3f,
            .attack = 0.001f,
            .release = 0.03f});
  const std::array<float, 3> shards = {2489, 3322, 4186};
  for (std::size_t k = 0; k < shards.size(); ++k) {
    // The three high tones start at 0.01, 0.035 and 0.06 seconds. The stagger makes them scatter
    // after the crack instead of sounding as one chord.
    s.Add(0.01f + float(k) * 0.025f, {.wave = Wave::Sine,
                                      .hz = shards[k],
                                      .seconds = 0.1f,
                                      .gain = 0.2f,
                                      .attack = 0.001f,
                                      .decay = 0.08f,
                                      .release = 0.08f});
  }
  return s.Finish(EffectName(Sound::Others::Bang), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A low thud comes first. 20 ms later a falling square joins in, shaken by 10 percent 25 times a
// second.
Clip Boss2Win() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 90,
            .endHz = 40,
            .seconds = 0.2f,
            .gain = 0.6f,
            .attack = 0.002f,
            .decay = 0.1f,
            .release = 0.05f});
  s.Add(0.02f, {.wave = Wave::Square,
                .hz = 400,
                .endHz = 150,
                .seconds = 0.3f,
                .gain = 0.3f,
                .release = 0.06f,
                .vibratoHz = 25,
                .vibratoDepth = 0.1f,
                .lowpassHz = 1500});
  return s.Finish(EffectName(Sound::Others::Boss2_win), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// A 10 ms blip marks the start, then a strongly shaken triangle rises over muffled noise of the
// same length, attack and release, so the two swell and stop as one.
Clip Boss2Move() {
  Synth s = Synth::Effect(EFFECT_RATE);
  AddBlip(s, 0, Wave::Square, 1200, 0.01f, 0.3f);
  s.Add(0, {.wave = Wave::Triangle,
            .hz = 180,
            .endHz = 260,
            .seconds = 0.2f,
            .gain = 0.4f,
            .attack = 0.01f,
            .release = 0.05f,
            .vibratoHz = 30,
            .vibratoDepth = 0.15f});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 3000,
            .seconds = 0.2f,
            .gain = 0.15f,
            .attack = 0.01f,
            .release = 0.05f,
            .lowpassHz = 800});
  return s.Finish(EffectName(Sound::Others::Boss2_Move), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// The pulse falls by more than an octave while it wobbles. Its noise is half as long, so only the
// first part sounds rough.
Clip Boss2Het() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Pulse25,
            .hz = 300,
            .endHz = 140,
            .seconds = 0.3f,
            .gain = 0.35f,
            .attack = 0.01f,
            .release = 0.06f,
            .vibratoHz = 14,
            .vibratoDepth = 0.08f,
            .lowpassHz = 1800});
  s.Add(0, {.wave = Wave::Noise,
            .hz = 2000,
            .seconds = 0.15f,
            .gain = 0.15f,
            .decay = 0.1f,
            .release = 0.05f});
  return s.Finish(EffectName(Sound::Others::Boss2_Het), EFFECT_PEAK, EFFECT_LOUDNESS);
}

// No loudness limit is passed here, unlike in the other effects: only BUTTON_PEAK sets the level.
// The name is a literal because the click has no Sound::Others value.
Clip ButtonClick() {
  Synth s = Synth::Effect(EFFECT_RATE);
  s.Add(0, {.wave = Wave::Sine,
            .hz = 1800,
            .endHz = 1400,
            .seconds = 0.012f,
            .gain = 0.5f,
            .attack = 0.0005f,
            .decay = 0.01f,
            .release = 0.02f});
  s.Add(0, {.wave = Wave::Triangle,
            .hz = 600,
            .seconds = 0.01f,
            .gain = 0.3f,
            .attack = 0.0005f,
            .release = 0.01f});
  return s.Finish("Button_Default", BUTTON_PEAK);
}

// ---- music ----------------------------------------------------------------------------------

constexpr int BARS = 8;
// A bar is four quarter notes. The pattern strings, the division by 4 in RenderSong and the
// eighth-note count checked in AddMelody all depend on this value.
constexpr int STEPS_PER_BAR = 16;  // sixteenth notes

// A looping chip tune: a chord per bar, a melody, and one-bar patterns for the bass, the
// arpeggio and the drums. Patterns are 16 characters, one per sixteenth note.
struct Song {
  // Names the finished clip and picks its slot in musicClips, so two songs must not share a type.
  Music::Type type;
  // Quarter notes per minute.
  float bpm;
  int tonic;                     // MIDI note of the melody's first degree
  std::array<int, 7> scale;      // semitones above the tonic
  std::array<int, BARS> chords;  // scale degree (from 0) each bar's triad is built on
  // Counts degrees from 1 while chords count from 0, so AddMelody subtracts one: token 5 is scale
  // index 4. Tokens are split at whitespace, and the double spaces only make the bars easier to
  // see.
  std::string_view melody;       // one token per eighth note: degree from 1, "-" hold, "." rest
  // Like the other patterns, this is read by step without a bounds check, so it must have all 16
  // characters. Any letter other than F, O or the rest dot plays the root.
  std::string_view bass;         // R root, F fifth, O octave up, . rest
  std::string_view arpeggio;     // 0-2 chord tone, 3 root an octave up, . rest
  std::string_view kick, snare, hat;  // x hit, . rest
  Wave lead;
  Wave arpeggioWave;
};

// The table has seven entries because DegreeSemitones counts seven degrees to an octave. Triads
// take every other degree, so the scale decides whether a chord is major or minor.
constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> MINOR = {0, 2, 3, 5, 7, 8, 10};
// The major scale with its seventh lowered from 11 to 10, which makes the triad on degree 6 a
// major one: 10, 14 and 17 semitones.
constexpr std::array<int, 7> MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};

// Each melody is two string literals that the language joins into one. The space at the end of the
// first keeps its last token from fusing with the first token of the second.
const std::array<Song, 4> SONGS = {{
    {Music::Type::Home,
     108,
     65,
     MAJOR,
     {0, 5, 3, 4, 0, 5, 3, 4},
     "5 - 3 - 1 - 3 5  6 - 8 - 6 5 3 -  4 - 6 - 8 - 6 4  5 - 4 3 2 - . . "
     "8 - 7 8 10 - 8 -  6 - 8 10 9 - 8 -  11 - 10 8 6 - 8 -  9 - 7 - 5 - . .",
     "R.....R.F.......",
     "0.1.2.1.3.2.1.2.",
     "x.......x.......",
     "....x.......x...",
     "..x...x...x...x.",
     Wave::Triangle,
     Wave::Sine},
    {Music::Type::Main1,
     132,
     67,
     MAJOR,
     {0, 4, 5, 3, 0, 4, 3, 4},
     "1 3 5 3 8 - 5 -  7 - 5 - 9 - 7 5  6 8 10 8 6 - 3 -  4 - 6 - 8 6 4 -  "
     "10 - 8 - 5 8 10 12  12 - 11 10 9 - 7 -  11 10 8 6 8 - 6 4  5 - 7 - 9 - . .",
     "R.R.F.R.R.R.F.O.",
     "0123012301230123",
     "x...x...x...x...",
     "....x.......x...",
     "x.x.x.x.x.x.x.x.",
     Wave::Pulse25,
     Wave::Pulse12},
    {Music::Type::Main2,
     140,
     69,
     MINOR,
     {0, 5, 2, 6, 0, 5, 2, 6},
     "1 . 1 3 5 - 3 1  6 - 8 - 6 5 3 -  5 - 7 - 10 - 7 5  4 - 2 - 7 - - .  "
     "8 . 8 10 12 - 10 8  13 - 12 10 8 - 6 -  10 - 12 - 14 - 12 10  11 - 9 - 7 - 5 .",
     "R.O.R.O.R.O.F.O.",
     "3210321032103210",
     "x..x..x.x..x..x.",
     "....x.......x..x",
     "xxxxxxxxxxxxxxxx",
     Wave::Square,
     Wave::Pulse25},
    {Music::Type::Main3,
     124,
     62,
     MIXOLYDIAN,
     {0, 6, 3, 0, 0, 6, 3, 4},
     "5 5 . 5 6 5 3 -  4 - 2 - 7 - 2 4  6 6 . 6 8 6 4 -  3 - 5 - 8 - - .  "
     "12 12 . 12 13 12 10 -  11 - 9 - 7 - 9 11  13 - 11 - 8 - 11 13  12 - 9 - 7 - 5 -",
     "R..R..F.R..R..O.",
     "0.2.1.3.0.2.1.3.",
     "x.....x.x.......",
     "....x.......x...",
     "x.xx.xx.x.xx.xx.",
     Wave::Pulse25,
     Wave::Triangle},
}};

// Semitones above the tonic of a scale degree counted from 0; degrees past the scale climb
// into the next octaves.
int DegreeSemitones(const std::array<int, 7>& scale, int degree) {
  // Integer division rounds toward zero, so negative degrees need their own form to round down.
  // Degree -1 gives octave -1 and index 6, one step below the tonic. Degree 9 in MAJOR gives
  // octave 1 and index 2, so 4 + 12 = 16 semitones.
  const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  return scale[std::size_t(degree - octave * 7)] + 12 * octave;
}

// How many sixteenths a pattern's hit at `step` lasts: up to the next hit or the bar's end.
int StepsUntilNext(std::string_view pattern, int step) {
  // The search stops at the bar's end even if the next bar opens with a rest. In
  // "R.....R.F......." the hits at steps 0, 6 and 8 last 6, 2 and 8 sixteenths.
  int next = step + 1;
  while (next < STEPS_PER_BAR && pattern[std::size_t(next)] == '.') {
    ++next;
  }
  return next - step;
}

// The three tests are independent, so one step can hold several drums. Only 'x' sounds; other
// characters are silent.
void AddDrums(Synth& synth, const Song& song, float start, int step) {
  const auto at = std::size_t(step);
  // The fast drop from 140 to 45 Hz gives the kick its punch, and its gain is the highest in the
  // song so that the beat carries.
  if (song.kick[at] == 'x') {
    synth.Add(start, {.wave = Wave::Sine,
                      .hz = 140,
                      .endHz = 45,
                      .seconds = 0.12f,
                      .gain = 0.55f,
                      .attack = 0.001f,
                      .decay = 0.08f,
                      .release = 0.03f});
  }
  // Noise makes the rattle, and the short falling triangle adds the drum's body.
  if (song.snare[at] == 'x') {
    synth.Add(start, {.wave = Wave::Noise,
                      .hz = 12000,
                      .seconds = 0.1f,
                      .gain = 0.25f,
                      .attack = 0.001f,
                      .decay = 0.06f,
                      .release = 0.04f,
                      .lowpassHz = 6000});
    synth.Add(start, {.wave = Wave::Triangle,
                      .hz = 190,
                      .endHz = 160,
                      .seconds = 0.05f,
                      .gain = 0.2f,
                      .attack = 0.001f,
                      .release = 0.03f});
  }
  // Filtered to above 6000 Hz and very quiet, the hat can tick on every step, as in Main2, without
  // covering the tune.
  if (song.hat[at] == 'x') {
    synth.Add(start, {.wave = Wave::Noise,
                      .hz = 20000,
                      .seconds = 0.015f,
                      .gain = 0.08f,
                      .attack = 0.0005f,
                      .decay = 0.02f,
                      .release = 0.015f,
                      .highpassHz = 6000});
  }
}

// A note can only be added once its end is known, so the loop remembers where it began and endNote
// writes it out when the next note or rest arrives. Since it reads the whole melody at once, notes
// may be held across bar lines.
void AddMelody(Synth& synth, const Song& song, float eighth) {
  std::istringstream tokens{std::string(song.melody)};
  std::string token;
  int position = 0;    // in eighths
  int noteStart = -1;  // eighth where the sounding note began, -1 for none
  int noteDegree = 0;
  // Relies on being called before position moves on, so that position is the first eighth after
  // the note. With nothing sounding it does nothing, which makes repeated rests harmless.
  auto endNote = [&]() {
    if (noteStart < 0) {
      return;
    }
    const float hz = NoteHz(float(song.tonic + DegreeSemitones(song.scale, noteDegree - 1)));
    const float length = float(position - noteStart) * eighth;
    // The tone fills 85 percent of its slot, so repeated notes stay apart. In Home the opening "5
    // -" covers two eighths, 0.556 seconds, and sounds for about 0.472.
    const Tone lead{.wave = song.lead,
                    .hz = hz,
                    .seconds = length * 0.85f,
                    .gain = 0.22f,
                    .attack = 0.006f,
                    .decay = 0.9f,
                    .release = 0.05f,
                    .vibratoHz = 5.5f,
                    .vibratoDepth = 0.004f,
                    .lowpassHz = 3200};
    synth.Add(float(noteStart) * eighth, lead);
    // An echo three sixteenths later gives the thin chip voice some room.
    Tone echo = lead;
    echo.gain *= 0.3f;
    // Positions are in eighths, so 1.5 of them is three sixteenths. The echo of a late note can
    // run past the end of the loop: a note at eighth 62 echoes at 63.5 of 64.
    synth.Add((float(noteStart) + 1.5f) * eighth, echo);
    // Marks the note as written, so a rest followed by another token does not add it again.
    noteStart = -1;
  };
  while (tokens >> token) {
    // A hold only lets position advance, which lengthens the sounding note. After a rest there is
    // no note, so a hold extends the silence.
    if (token != "-") {
      endNote();
      if (token != ".") {
        noteStart = position;
        // std::stoi throws if the token does not begin with a number. The exception then comes out
        // of the track's future in Synthesize.
        noteDegree = std::stoi(token);
      }
    }
    ++position;
  }
  // A note held to the very end has no token after it to close it. Main3 ends with "5 -", and its
  // last note would be lost without this call.
  endNote();
  // 8 bars of 16 sixteenths make 64 eighths, one per token. The check runs only in builds with
  // asserts on.
  assert(position == BARS * STEPS_PER_BAR / 2 && "a melody fills every bar");
}

// Drums, bass and arpeggio are laid down step by step, because their one-bar patterns repeat over
// the changing chords. The melody follows in a single pass.
Clip RenderSong(const Song& song) {
  // At 108 beats per minute this is about 0.139 seconds, so the 128 steps of a Home loop last
  // about 17.8 seconds.
  const float sixteenth = 60.0f / song.bpm / 4;
  Synth synth = Synth::Loop(MUSIC_RATE, sixteenth * STEPS_PER_BAR * BARS);
  for (int bar = 0; bar < BARS; ++bar) {
    const int chord = song.chords[std::size_t(bar)];
    // The offset is in semitones, -24 for two octaves down, despite its name. In Home's second bar
    // the chord is degree 5, so the bass root is 65 - 24 + 9 = 50.
    const auto pitch = [&](int octaveOffset, int degree) {
      return NoteHz(float(song.tonic + octaveOffset + DegreeSemitones(song.scale, degree)));
    };
    for (int step = 0; step < STEPS_PER_BAR; ++step) {
      // Computed from the step's index rather than by adding up, so rounding errors do not build
      // up along the loop and the parts stay aligned with the melody.
      const float start = float(bar * STEPS_PER_BAR + step) * sixteenth;
      AddDrums(synth, song, start, step);

      const char bassNote = song.bass[std::size_t(step)];
      if (bassNote != '.') {
        // Counted in scale degrees, not semitones: 4 above the root is the triad's fifth and 7 is
        // the octave. On chord 4, an F gives degree 8.
        const int degree = chord + (bassNote == 'F' ? 4 : bassNote == 'O' ? 7 : 0);
        synth.Add(start, {.wave = Wave::Triangle,
                          .hz = pitch(-24, degree),
                          .seconds = float(StepsUntilNext(song.bass, step)) * sixteenth * 0.9f,
                          .gain = 0.32f,
                          .attack = 0.003f,
                          .release = 0.03f});
      }
      const char arpNote = song.arpeggio[std::size_t(step)];
      if (arpNote != '.') {
        const int tone = arpNote - '0';
        // Doubling the digit picks every other scale degree, so 0, 1 and 2 become root, third and
        // fifth. 3 is handled apart because doubling it would give a seventh instead of the
        // octave.
        const int degree = chord + (tone == 3 ? 7 : 2 * tone);
        synth.Add(start, {.wave = song.arpeggioWave,
                          .hz = pitch(-12, degree),
                          .seconds = sixteenth * 0.8f,
                          .gain = 0.09f,
                          .attack = 0.002f,
                          .decay = 0.12f,
                          .release = 0.03f,
                          .lowpassHz = 2500});
      }
    }
  }
  // The melody counts in eighths, so it gets two sixteenths as its unit.
  AddMelody(synth, song, sixteenth * 2);
  return synth.Finish("Music_" + std::string(Music::Name(song.type)), MUSIC_PEAK);
}

}  // namespace

// Blocks until every track is rendered, so the bank it returns is complete.
SoundBank SoundBank::Synthesize() {
  // The music is most of the work and each track stands alone: render them side by side
  // while the effects are made here (on a machine that cannot start threads, one by one).
  std::vector<std::future<Clip>> tracks;
  // SONGS lives for the whole program, so the tasks may hold references to its entries. Futures
  // are stored in table order, which the collecting loop below depends on.
  for (const Song& song : SONGS) {
    tracks.push_back(
        std::async(std::launch::async | std::launch::deferred, RenderSong, std::cref(song)));
  }

  SoundBank bank;
  // Slots are filled by position. The assert after it compares only the count, so two swapped
  // calls would pass unnoticed and play each other's sounds.
  bank.otherClips = {Shoot(),      Hit(),   Explosion(), Match(),     FireBall(),
                     MoveBack(),   Pause(), Win(),       Fail(),      ChangeColor(),
                     Warming(),    Text1(), Text2(),     Text3(),     Text4(),
                     Boss1(),      Boss2(), Boss2Hit(),  Boss3(),     StarLevel(),
                     BallHidden(), Bang(),  Boss2Win(),  Boss2Move(), Boss2Het()};
  assert(bank.otherClips.size() == std::size_t(Sound::OTHERS_COUNT));
  bank.buttonClips = {ButtonClick()};
  assert(bank.buttonClips.size() == std::size_t(Sound::BUTTON_COUNT));
  // Creates an empty pointer for each music type; a type without a song keeps it, which AllClips
  // allows for.
  bank.musicClips.resize(Music::TYPE_COUNT);
  for (std::size_t i = 0; i < SONGS.size(); ++i) {
    // The future is found by table position but the clip is stored by enum value, so SONGS may be
    // in another order than the enum. get() waits for the render, runs it here if it was deferred,
    // and may be called once per future.
    bank.musicClips[std::size_t(SONGS[i].type)] = tracks[i].get();
  }
  return bank;
}

// Creates both services on the given object. The lists are copied, not moved, so the same bank can
// supply other objects later.
void SoundBank::AddServicesTo(GameObject& serviceObject) const {
  Sound* sound = serviceObject.AddComponent<Sound>();
  sound->otherClips = otherClips;
  sound->buttonClips = buttonClips;
  Music* music = serviceObject.AddComponent<Music>();
  music->musicClips = musicClips;
}

// Refills services that already exist and creates none. Each is tested on its own, so a missing
// Sound does not keep Music from getting its tracks.
void SoundBank::SupplyServices() const {
  if (Sound* sound = Sound::instance.Get()) {
    sound->otherClips = otherClips;
    sound->buttonClips = buttonClips;
  }
  if (Music* music = Music::instance.Get()) {
    // Goes through SetTracks, whereas the newly added component in AddServicesTo has its list
    // assigned directly.
    music->SetTracks(musicClips);
  }
}

// Returns effects first, then buttons, then music. Empty music slots are left out, so a position
// in the result does not tell a track's type.
std::vector<std::shared_ptr<const AudioClip>> SoundBank::AllClips() const {
  std::vector<std::shared_ptr<const AudioClip>> all = otherClips;
  all.insert(all.end(), buttonClips.begin(), buttonClips.end());
  for (const auto& clip : musicClips) {
    if (clip) {
      all.push_back(clip);
    }
  }
  return all;
}
