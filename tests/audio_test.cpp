/*
 * Drives the audio mixer, the sound and music services, the synthesized clips and the SDL output,
 * and checks what can be heard and which track or effect is current. Most tests open no device:
 * they pull frames from the mixer by hand and compare them with levels worked out from flat clips.
 * Music fades are advanced separately, by stepping the world. The sound and music switches and the
 * service instances are shared by the whole process, so the fixtures set their switch before they
 * add the component. The last tests instead let an SDL driver do the pulling, chosen through an
 * environment variable that must be set before the device is opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/SdlAudio.h"
#include "scenes/SoundBank.h"
#include "shell/AudioSwitches.h"
#include "shell/Music.h"
#include "shell/Sound.h"

namespace {

using ClipPtr = std::shared_ptr<const AudioClip>;

// Clips keep 16-bit samples: a level comes back within half a step, and a mix of two within one.
constexpr float PCM_TOLERANCE = 1 / AudioClip::FULL_SCALE;

// The levels pass through SetSamples, so they are rounded and limited like those of a real clip.
// An empty list or a rate of 0 is accepted here, which lets a test build an unplayable clip.
ClipPtr MakeClip(std::vector<float> samples, int rate = 44100, std::string name = "test") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  clip->SetSamples(samples);
  return clip;
}

// A flat clip sounds the same at every position, so an expected mix is just level times volume,
// however far playback has moved.
ClipPtr Constant(float value, int length, int rate = 44100) {
  return MakeClip(std::vector<float>(std::size_t(length), value), rate);
}

// Each call also moves the playing voices on by `frames`, so two calls in a row hear successive
// stretches of a clip. The mix has one float per frame.
std::vector<float> Mixed(AudioMixer& mixer, int frames) {
  std::vector<float> out(std::size_t(frames), -7.0f);  // Mix must overwrite, not add
  mixer.Mix(out.data(), frames);
  return out;
}

// ---- the mixer ------------------------------------------------------------------------------

TEST(AudioClip, KeepsLevelsToTheNearestSixteenBitStepAndHoldsThemAtFullScale) {
  AudioClip clip;
  const std::vector<float> levels = {0, 0.5f, -0.25f, 0.123456f, 1, -1, 1.7f, -3};
  clip.SetSamples(levels);
  // Full scale is 32767 on both sides: 0.5 gives 16383.5 and rounds away from zero to 16384, -0.25
  // gives -8191.75 and becomes -8192. The levels 1.7 and -3 are held at 32767 and -32767, so
  // -32768 does not appear.
  EXPECT_EQ(clip.samples,
            (std::vector<std::int16_t>{0, 16384, -8192, 4045, 32767, -32767, 32767, -32767}));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_NEAR(clip.At(i), std::clamp(levels[i], -1.0f, 1.0f), 0.5f / AudioClip::FULL_SCALE);
  }
}

TEST(AudioMixer, SumsChannelsWithTheirVolumesAndMutes) {
  AudioMixer mixer;
  AudioChannel& a = mixer.CreateChannel();
  AudioChannel& b = mixer.CreateChannel();
  a.SetClip(Constant(0.4f, 100));
  a.SetVolume(0.5f);
  a.Play();
  b.PlayOneShot(Constant(0.1f, 100), 0.5f);

  std::vector<float> out = Mixed(mixer, 10);
  for (const float s : out) {
    // Channel a gives 0.4 at channel volume 0.5, and b gives 0.1 at the one-shot's own scale of
    // 0.5, so each sample is 0.2 + 0.05 = 0.25. Muting a below must leave just the 0.05.
    EXPECT_NEAR(s, 0.4f * 0.5f + 0.1f * 0.5f, PCM_TOLERANCE);
  }

  a.SetMute(true);
  out = Mixed(mixer, 10);
  EXPECT_NEAR(out[0], 0.05f, PCM_TOLERANCE);
  // The one-shot is already running, so this shows that the channel's volume is applied while
  // mixing and is not fixed when the voice starts.
  b.SetVolume(0);
  out = Mixed(mixer, 10);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_TRUE(a.IsPlaying());  // muted and silent, yet still playing
  // One Play and one PlayOneShot were counted; changes of volume or mute are not starts.
  EXPECT_EQ(mixer.StartedCount(), 2);
}

TEST(AudioMixer, VolumeIsClampedToTheUnitRange) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  channel.SetVolume(-0.2f);
  EXPECT_EQ(channel.Volume(), 0.0f);
  channel.SetVolume(3);
  EXPECT_EQ(channel.Volume(), 1.0f);
}

TEST(AudioMixer, LoopsWrapAndOneShotsEnd) {
  AudioMixer mixer;
  AudioChannel& looping = mixer.CreateChannel();
  AudioChannel& once = mixer.CreateChannel();
  looping.SetClip(MakeClip({0.1f, 0.2f, 0.3f, 0.4f}));
  looping.Play(true);
  once.SetClip(MakeClip({0.01f, 0.01f, 0.01f}));
  once.Play();

  const std::vector<float> out = Mixed(mixer, 10);
  // The one-shot adds 0.01 to the first three samples only, so sample 3 is a plain 0.4. The
  // four-sample loop wraps at sample 4, and ten frames end on its second sample, 0.2.
  const std::vector<float> expected = {0.11f, 0.21f, 0.31f, 0.4f, 0.1f,
                                       0.2f,  0.3f,  0.4f,  0.1f, 0.2f};
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], expected[i], PCM_TOLERANCE) << "sample " << i;
  }
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_FALSE(once.IsPlaying());

  looping.Stop();
  EXPECT_FALSE(looping.IsPlaying());
  EXPECT_EQ(Mixed(mixer, 4), std::vector<float>(4, 0.0f));
}

TEST(AudioMixer, AOneShotAtTwiceThePitchStepsTwoSamplesAtATimeAndEndsInHalfTheTime) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  // The arguments after the clip are the volume scale, 1, and the pitch, 2. Playback reads
  // positions 0, 2 and 4; the next, 6, is past the end, so the fourth frame is silent.
  channel.PlayOneShot(MakeClip({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), 1, 2);
  const std::vector<float> out = Mixed(mixer, 4);
  const std::vector<float> expected = {0.1f, 0.3f, 0.5f, 0};
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], expected[i], PCM_TOLERANCE) << "sample " << i;
  }
  EXPECT_FALSE(channel.IsPlaying());
}

TEST(AudioMixer, OneShotsOverlayTheMainClipAndStopWithIt) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  channel.SetClip(Constant(0.1f, 1000));
  channel.Play(true);
  channel.PlayOneShot(Constant(0.2f, 1000));
  // A one-shot's scale may exceed 1, unlike a channel's volume: 0.05 * 2 adds 0.1, which with 0.1
  // and 0.2 makes the expected 0.4.
  channel.PlayOneShot(Constant(0.05f, 1000), 2);
  EXPECT_NEAR(Mixed(mixer, 1)[0], 0.4f, PCM_TOLERANCE);

  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(Mixed(mixer, 1)[0], 0.0f);
}

TEST(AudioMixer, AFullChannelReplacesTheOverlayNearestItsEnd) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  channel.PlayOneShot(Constant(0.2f, 10));  // half played: the nearest its end
  Mixed(mixer, 5);
  // Starts at 1 because the short clip already holds one overlay; the loop fills the rest without
  // pushing anything out.
  for (int i = 1; i < AudioChannel::MAX_OVERLAYS; ++i) {
    channel.PlayOneShot(Constant(0.01f, 1000));
  }
  // One more than fits. The short overlay has 5 samples left and the others about 1000, so it must
  // give way, leaving 0.57. Dropping the newcomer would give 0.27, and replacing a long overlay
  // 0.76. The tolerance is scaled up because each voice brings its own rounding error.
  channel.PlayOneShot(Constant(0.5f, 1000));
  // Seven long overlays and the newest; the half-played short one is gone.
  EXPECT_NEAR(Mixed(mixer, 1)[0], 0.07f + 0.5f, AudioChannel::MAX_OVERLAYS * PCM_TOLERANCE);
}

TEST(AudioMixer, ResamplesClipsOfAnotherRate) {
  AudioMixer mixer(44100);
  AudioChannel& channel = mixer.CreateChannel();
  // At half the output rate each frame advances half a sample: frame 1 lies midway between 0 and
  // 0.2 and reads 0.1. Frame 7, at position 3.5, has no following sample to blend with and holds
  // 0.6. Four samples thus last eight frames, and the ninth is silent.
  channel.PlayOneShot(MakeClip({0.0f, 0.2f, 0.4f, 0.6f}, 22050));
  const std::vector<float> out = Mixed(mixer, 9);
  const std::vector<float> expected = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.0f};
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], expected[i], PCM_TOLERANCE) << "sample " << i;
  }
  EXPECT_FALSE(channel.IsPlaying());
}

TEST(AudioMixer, LoudSumsBendSoftlyInsteadOfClipping) {
  AudioMixer mixer;
  std::vector<float> levels;
  for (const float sum : {0.5f, 0.8f, 1.0f, 1.5f, 3.0f, 10.0f}) {
    // A clip reaches 1 at most: louder sums come from several channels.
    const int count = int(std::ceil(sum));
    // The mixer owns the channels; these pointers are kept only so that each can be destroyed
    // after its sum is measured.
    std::vector<AudioChannel*> channels;
    for (int i = 0; i < count; ++i) {
      channels.push_back(&mixer.CreateChannel());
      // The sum is split evenly: 1.5 becomes two clips of 0.75 and 10 becomes ten of 1, so no clip
      // is limited before it reaches the mixer.
      channels.back()->PlayOneShot(Constant(sum / float(count), 4));
    }
    levels.push_back(Mixed(mixer, 1)[0]);
    for (AudioChannel* channel : channels) {
      // Only one of the four samples has been mixed, so a channel left behind would add its level
      // to the next sum.
      mixer.DestroyChannel(channel);
    }
  }
  EXPECT_NEAR(levels[0], 0.5f, PCM_TOLERANCE);  // quiet mixes pass unchanged
  EXPECT_NEAR(levels[1], 0.8f, PCM_TOLERANCE);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    // Strict growth tells the bend from a hard limit, which would make 1.5, 3 and 10 come out
    // equal.
    EXPECT_GT(levels[i], levels[i - 1]);
    EXPECT_LT(levels[i], 1.0f);
  }
}

TEST(AudioMixer, MutedVoicesMoveOnAndEndOnTime) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  channel.SetMute(true);
  channel.PlayOneShot(Constant(0.3f, 100));
  // 99 of the 100 samples pass unheard. The single frame mixed after that takes the last one, and
  // the voice has to end in that same call, not in the one that follows.
  Mixed(mixer, 99);
  EXPECT_TRUE(channel.IsPlaying());
  Mixed(mixer, 1);
  EXPECT_FALSE(channel.IsPlaying());
  channel.SetMute(false);
  EXPECT_EQ(Mixed(mixer, 1)[0], 0.0f);  // nothing left over to be heard once unmuted
}

TEST(AudioMixer, EmptyOrMissingClipsStartNothing) {
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  channel.PlayOneShot(nullptr);
  channel.PlayOneShot(MakeClip({}));
  // Samples without a usable rate count as unplayable, just like no clip or an empty one: nothing
  // starts and the start count stays at 0.
  channel.PlayOneShot(MakeClip({0.5f}, 0));
  channel.Play();
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_EQ(mixer.StartedCount(), 0);
  EXPECT_EQ(Mixed(mixer, 3), std::vector<float>(3, 0.0f));
}

// ---- Sound ----------------------------------------------------------------------------------

struct SoundFixture : ::testing::Test {
  World world;
  Sound* sound = nullptr;

  void SetUp() override {
    // The switch outlives a test, and some tests here leave it off, so it is set again before the
    // component is added.
    AudioSwitches::SetSoundEnabled(true);
    sound = world.CreateObject("services")->AddComponent<Sound>();
    for (int i = 0; i < Sound::OTHERS_COUNT; ++i) {
      // Each effect gets its own level, 0.01 * (index + 1), so the mix tells which one played.
      // Match is heard as 0.04 before volume, so its index is 3.
      sound->otherClips.push_back(Constant(0.01f * float(i + 1), 2000));
    }
    sound->buttonClips.push_back(Constant(0.6f, 2000));
  }
};

TEST_F(SoundFixture, PlaySetsTheChannelVolumeThenPlaysTheEffectOnce) {
  // The instance is available as soon as the component is added; no world step is needed.
  ASSERT_EQ(Sound::instance.Get(), sound);
  sound->Play(Sound::Others::Match, 0.5f);
  EXPECT_EQ(sound->audioSource->Volume(), 0.5f);
  EXPECT_TRUE(sound->audioSource->IsPlaying());
  EXPECT_FALSE(sound->loopAudioSource->IsPlaying());
  EXPECT_NEAR(Mixed(world.audio, 1)[0], 0.04f * 0.5f, PCM_TOLERANCE);

  // The click keeps the volume the last effect set.
  sound->audioSource->Stop();
  // The effect was stopped first so that the click is alone in the mix: 0.6 at the volume of 0.5
  // left behind gives 0.3.
  sound->PlayButton(Sound::Button::Default);
  EXPECT_EQ(sound->audioSource->Volume(), 0.5f);
  EXPECT_NEAR(Mixed(world.audio, 1)[0], 0.3f, PCM_TOLERANCE);
}

TEST_F(SoundFixture, DisablingMutesBothChannelsAndEffectsStillPlayUnheard) {
  sound->SetEnabled(false);
  EXPECT_FALSE(AudioSwitches::SoundEnabled());
  EXPECT_TRUE(Sound::IsMuted());
  EXPECT_TRUE(sound->audioSource->Mute());
  EXPECT_TRUE(sound->loopAudioSource->Mute());

  // The effect is started and counted although muted. That is why enabling sound again below makes
  // the rest of the same clip audible without another Play.
  sound->Play(Sound::Others::Explosion, 0.5f);
  EXPECT_TRUE(sound->audioSource->IsPlaying());
  EXPECT_EQ(world.audio.StartedCount(), 1);
  EXPECT_EQ(Mixed(world.audio, 1)[0], 0.0f);

  sound->SetEnabled(true);
  EXPECT_FALSE(sound->audioSource->Mute());
  EXPECT_FALSE(sound->loopAudioSource->Mute());
  EXPECT_GT(Mixed(world.audio, 1)[0], 0.0f);
}

TEST(Sound, StartAppliesTheStoredSwitch) {
  AudioSwitches::SetSoundEnabled(false);
  World world;
  Sound* sound = world.CreateObject("services")->AddComponent<Sound>();
  // The stored switch is checked only after a step, which gives the component its start; nothing
  // here calls SetEnabled.
  world.Step();
  EXPECT_TRUE(sound->audioSource->Mute());
  EXPECT_TRUE(sound->loopAudioSource->Mute());
}

TEST(Sound, MissingServiceOrClipPlaysNothing) {
  Sound::PlayIfPresent(Sound::Others::Shoot);  // no Sound anywhere: nothing happens
  Sound::PlayButtonIfPresent();

  World world;
  Sound* sound = world.CreateObject("services")->AddComponent<Sound>();
  sound->otherClips = {Constant(0.1f, 10)};  // shorter than the list of effects
  // The volume is set even though the list has no clip for this effect: nothing starts, yet the
  // channel is left at 0.3. The next call, made without a volume, puts the default back.
  Sound::PlayIfPresent(Sound::Others::Boss2_Het, 0.3f);
  Sound::PlayButtonIfPresent();
  EXPECT_EQ(world.audio.StartedCount(), 0);
  EXPECT_EQ(sound->audioSource->Volume(), 0.3f);
  Sound::PlayIfPresent(Sound::Others::Shoot);
  EXPECT_EQ(world.audio.StartedCount(), 1);
  EXPECT_EQ(sound->audioSource->Volume(), Sound::DEFAULT_VOLUME);

  // Destroying the object clears the shared instance, so the call after it finds no service and
  // must do nothing rather than reach the destroyed one.
  world.DestroyImmediate(sound->gameObject());
  EXPECT_FALSE(Sound::instance);
  Sound::PlayIfPresent(Sound::Others::Shoot);
}

// ---- Music ----------------------------------------------------------------------------------

struct MusicFixture : ::testing::Test {
  World world;
  Music* music = nullptr;

  void SetUp() override {
    AudioSwitches::SetMusicEnabled(true);
    music = world.CreateObject("services")->AddComponent<Music>();
    // Clips are looked up by track type, so the slot for None stays in place as a null pointer and
    // the loop below starts at 1. Levels are 0.1 * type, which makes Main2 recognisable as 0.3.
    music->musicClips.resize(Music::TYPE_COUNT);
    for (int type = 1; type < Music::TYPE_COUNT; ++type) {
      music->musicClips[std::size_t(type)] = Constant(0.1f * float(type), 44100);
    }
  }

  // Looks the clip up afresh on every call, so the answer follows the list when a test clears or
  // replaces it.
  ClipPtr ClipOf(Music::Type type) const { return music->musicClips[std::size_t(type)]; }

  void StepSeconds(float seconds) {
    // Rounding to the nearest frame matters: a float product slightly below a whole number would
    // lose a frame if it were cut off.
    for (int i = 0; i < int(std::lround(seconds * World::FRAMES_PER_SECOND)); ++i) {
      world.Step();
    }
  }

  // Starts Home and lets its (silent) fade-in delay pass.
  void PlayHome() {
    music->Play(Music::Type::Home);
    // A change takes half a second, even from silence, so 0.6 seconds is enough to get past it.
    // The assertions that follow leave only this helper when they fail, not the calling test.
    StepSeconds(0.6f);
    ASSERT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Home));
    ASSERT_TRUE(music->audioSource->IsPlaying());
  }
};

TEST_F(MusicFixture, PlayingTheTrackThatPlaysDoesNothing) {
  PlayHome();
  const int started = world.audio.StartedCount();
  music->Play(Music::Type::Home);
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);  // no fade begun
  StepSeconds(1);
  EXPECT_EQ(world.audio.StartedCount(), started);
  EXPECT_EQ(music->currentType, Music::Type::Home);

  // None is not a request for silence: it neither begins a fade nor replaces the current track.
  music->Play(Music::Type::None);
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);
  EXPECT_EQ(music->currentType, Music::Type::Home);
}

TEST_F(MusicFixture, ATrackChangeFadesOutInFiveStepsThenStartsTheNewTrackAtFullVolume) {
  PlayHome();
  music->Play(Music::Type::Main2);
  // Play takes the first fade step itself, so 0.8 is read here before the world has moved at all.
  std::vector<float> volumes = {music->audioSource->Volume()};
  int framesUntilSwitch = 0;
  // The frame limit ends the loop if the new track never comes; the checks below then fail instead
  // of the test hanging.
  while (music->audioSource->Clip() == ClipOf(Music::Type::Home) && framesUntilSwitch < 120) {
    EXPECT_TRUE(music->audioSource->IsPlaying());  // Home plays on while it fades
    world.Step();
    ++framesUntilSwitch;
    // Each level is held for several frames, so only changes are recorded. The frame that swaps
    // the clip also brings the volume back to 1, which makes the sixth entry.
    if (music->audioSource->Volume() != volumes.back()) {
      volumes.push_back(music->audioSource->Volume());
    }
  }
  // 0.8, 0.6, 0.4, 0.2, about 0, then the new track at 1.
  ASSERT_EQ(volumes.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(volumes[i], 0.8f - 0.2f * float(i), 1e-5);
  }
  EXPECT_EQ(volumes[5], 1.0f);
  // The fade steps fall about a tenth of a second apart: 0.8 at once, then four more, and the
  // switch comes at half a second, give or take one frame.
  EXPECT_NEAR(framesUntilSwitch, World::FRAMES_PER_SECOND / 2, 1);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Main2));
  EXPECT_TRUE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->currentType, Music::Type::Main2);

  // The track loops.
  Mixed(world.audio, 44100 * 3 + 17);
  EXPECT_TRUE(music->audioSource->IsPlaying());
  // More than three lengths of the 44100-sample clip have been mixed by now, so hearing Main2's
  // 0.3 is possible only if it wraps around.
  EXPECT_NEAR(Mixed(world.audio, 1)[0], 0.3f, PCM_TOLERANCE);
}

TEST_F(MusicFixture, WithMusicDisabledAChangeStopsTheChannelAndKeepsTheCurrentTrack) {
  PlayHome();
  music->SetEnabled(false, false);  // stored only; Home plays on
  EXPECT_TRUE(music->audioSource->IsPlaying());
  music->Play(Music::Type::Main2);
  // Lets the requested change run its course. With the switch off it ends in a stopped channel at
  // full volume, and Home remains the current track.
  StepSeconds(0.6f);
  EXPECT_FALSE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->currentType, Music::Type::Home);
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);

  // Enabling later plays the current track, not the one asked for while disabled.
  music->SetEnabled(true, true);
  EXPECT_TRUE(AudioSwitches::MusicEnabled());
  StepSeconds(0.6f);
  EXPECT_TRUE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Home));
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);
}

TEST_F(MusicFixture, SwitchedOnAfterStartingWithMusicOffPlaysTheTrackTheSceneAskedFor) {
  music->SetEnabled(false, false);
  // Here no track has ever become current, so the request itself has to be remembered: currentType
  // stays None, yet enabling music later starts Main3.
  music->Play(Music::Type::Main3);  // the scene's track, asked for while music is off
  StepSeconds(0.6f);
  EXPECT_FALSE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->currentType, Music::Type::None);

  music->SetEnabled(true, true);  // as the pause dialog stores its switch
  StepSeconds(0.6f);
  EXPECT_TRUE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Main3));
  EXPECT_EQ(music->currentType, Music::Type::Main3);
}

TEST_F(MusicFixture, DisablingWithUpdateStopsAtOnce) {
  PlayHome();
  // With the second argument true the channel stops within this call, before any step. Play
  // without a track must not bring it back while music is off.
  music->SetEnabled(false, true);
  EXPECT_TRUE(Music::IsMuted());
  EXPECT_FALSE(music->audioSource->IsPlaying());
  music->Play();
  StepSeconds(0.6f);
  EXPECT_FALSE(music->audioSource->IsPlaying());
}

TEST_F(MusicFixture, AChangeDuringAChangeTakesOverTheFadeAndEndsOnTheLaterTrack) {
  PlayHome();
  music->Play(Music::Type::Main1);
  StepSeconds(0.2f);
  EXPECT_NEAR(music->audioSource->Volume(), 0.4f, 1e-5);
  // By now the first change has gone through 0.8, 0.6 and 0.4. The second request takes its own
  // step down to 0.2 instead of starting again from 0.8, so the switch comes 0.2 seconds later.
  music->Play(Music::Type::Main3);
  EXPECT_NEAR(music->audioSource->Volume(), 0.2f, 1e-5);  // one fade, carried on
  StepSeconds(0.2f);
  EXPECT_EQ(music->currentType, Music::Type::Main3);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Main3));
  // Waits well past the time the first change would have finished, to show that no leftover fade
  // brings Main1 in.
  StepSeconds(1);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Main3));
  EXPECT_TRUE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);
}

TEST_F(MusicFixture, AskingForTheFadingTrackAgainKeepsIt) {
  PlayHome();
  music->Play(Music::Type::Main2);
  StepSeconds(0.2f);
  // Home is still the current track during the fade, yet this call must not be ignored as a
  // repeat, or the pending Main2 would take over. The change is withdrawn and the volume returns
  // to 1.
  music->Play(Music::Type::Home);  // left the scene again before the change finished
  StepSeconds(1);
  EXPECT_EQ(music->currentType, Music::Type::Home);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Home));
  EXPECT_TRUE(music->audioSource->IsPlaying());
  EXPECT_EQ(music->audioSource->Volume(), 1.0f);
}

TEST_F(MusicFixture, AMissingTrackIsSilence) {
  music->musicClips.resize(2);  // Home only
  music->Play(Music::Type::Main3);
  StepSeconds(0.6f);
  EXPECT_FALSE(music->audioSource->IsPlaying());
  // The missing track still becomes current, so the service knows what should be playing if its
  // clip arrives later.
  EXPECT_EQ(music->currentType, Music::Type::Main3);
}

// The tracks are made while the game starts: a track that began silent starts when they
// arrive, one arriving during a change is left to the change, and music switched off stays off.
TEST_F(MusicFixture, TracksArrivingLateStartTheTrackThatShouldPlay) {
  // The copy shares the clips, so they survive the clear below and can be delivered later as the
  // same objects.
  const std::vector<ClipPtr> tracks = music->musicClips;
  music->musicClips.clear();
  music->Play(Music::Type::Home);
  StepSeconds(0.6f);
  ASSERT_FALSE(music->audioSource->IsPlaying());
  // The current track starts within this call, with no fade and no step, because the channel is
  // silent and no change is under way.
  music->SetTracks(tracks);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Home));
  EXPECT_TRUE(music->audioSource->IsPlaying());

  music->Play(Music::Type::Main1);
  music->SetTracks(tracks);  // mid-change: Home fades on, then Main1 starts
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Home));
  StepSeconds(1);
  EXPECT_EQ(music->audioSource->Clip(), ClipOf(Music::Type::Main1));
  // Home started once when the tracks arrived and Main1 once after the fade. The silent beginning
  // and the delivery during the change added no start.
  EXPECT_EQ(world.audio.StartedCount(), 2);

  music->SetEnabled(false, true);
  music->SetTracks(tracks);
  EXPECT_FALSE(music->audioSource->IsPlaying());
}

TEST_F(MusicFixture, TheChangeEndsWithTheMusicObject) {
  PlayHome();
  music->Play(Music::Type::Main1);
  // From here on `music` points to a destroyed component, so the remaining checks go through the
  // shared instance and the world.
  world.DestroyImmediate(music->gameObject());
  EXPECT_FALSE(Music::instance);
  StepSeconds(0.6f);  // the fade routine went with its owner
  // The one start is Home's; had the fade gone on without its owner, Main1 would have made it two.
  EXPECT_EQ(world.audio.StartedCount(), 1);
}

// ---- the synthesized bank -------------------------------------------------------------------

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    peak = std::max(peak, std::fabs(clip.At(i)));
  }
  return peak;
}

// The squares are summed in double, since a float total would lose small terms over a long clip.
// The clip must not be empty: the division would be 0 / 0. The caller asserts that first.
float Rms(const AudioClip& clip) {
  double energy = 0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    energy += double(clip.At(i)) * clip.At(i);
  }
  return float(std::sqrt(energy / double(clip.samples.size())));
}

// How alike two clips sound sample for sample: 1 for the same waveform.
double Similarity(const AudioClip& a, const AudioClip& b) {
  const std::size_t n = std::min(a.samples.size(), b.samples.size());
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += double(a.At(i)) * b.At(i);
    aa += double(a.At(i)) * a.At(i);
    bb += double(b.At(i)) * b.At(i);
  }
  // Dividing by both energies removes loudness, so a clip and its half-volume copy score 1, and
  // the absolute value makes an inverted copy score 1 too. A silent clip scores 0 instead of
  // dividing by zero. Samples are compared index by index over the shorter length, so a shifted
  // copy may score low.
  return aa > 0 && bb > 0 ? std::fabs(ab) / std::sqrt(aa * bb) : 0;
}

TEST(SoundBank, EveryClipIsAudibleUnclippedAndDistinct) {
  const SoundBank bank = SoundBank::Synthesize();
  ASSERT_EQ(bank.otherClips.size(), std::size_t(Sound::OTHERS_COUNT));
  ASSERT_EQ(bank.buttonClips.size(), std::size_t(Sound::BUTTON_COUNT));
  ASSERT_EQ(bank.musicClips.size(), std::size_t(Music::TYPE_COUNT));
  EXPECT_EQ(bank.musicClips[std::size_t(Music::Type::None)], nullptr);

  const std::vector<ClipPtr> all = bank.AllClips();
  // The 4 stands for the music tracks without None, whose null slot must not turn up in this list.
  ASSERT_EQ(all.size(), std::size_t(Sound::OTHERS_COUNT + Sound::BUTTON_COUNT + 4));
  for (const ClipPtr& clip : all) {
    ASSERT_NE(clip, nullptr);
    SCOPED_TRACE(clip->name);
    ASSERT_FALSE(clip->samples.empty());
    EXPECT_GT(clip->sampleRate, 0);
    EXPECT_LT(Peak(*clip), 0.95f);
    EXPECT_GT(Peak(*clip), 0.25f);
    // A peak alone could come from a single spike; the average level shows that the clip really
    // carries sound.
    EXPECT_GT(Rms(*clip), 0.02f);
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i]->name, all[j]->name);
      EXPECT_LT(Similarity(*all[i], *all[j]), 0.9) << all[i]->name << " / " << all[j]->name;
    }
  }
  for (int type = 0; type < Sound::OTHERS_COUNT; ++type) {
    // Effects are looked up by their enum value, so matching names prove that the bank fills its
    // list in enum order. A clip out of place would play for the wrong effect.
    EXPECT_EQ(bank.otherClips[std::size_t(type)]->name, Sound::Name(Sound::Others(type)));
    EXPECT_LT(bank.otherClips[std::size_t(type)]->Length(), 2.0f);
  }
}

TEST(SoundBank, MusicTracksAreShortSeamlessLoops) {
  const SoundBank bank = SoundBank::Synthesize();
  // Skips None, whose null slot would otherwise be dereferenced on the next line.
  for (int type = 1; type < Music::TYPE_COUNT; ++type) {
    const AudioClip& track = *bank.musicClips[std::size_t(type)];
    SCOPED_TRACE(track.name);
    EXPECT_GE(track.Length(), 8.0f);
    EXPECT_LE(track.Length(), 20.0f);
    // No click where the loop joins: the step across the seam is like any other.
    EXPECT_LT(std::fabs(track.At(track.samples.size() - 1) - track.At(0)), 0.05f);
  }
}

TEST(SoundBank, AddsTheServicesWithItsClips) {
  const SoundBank bank = SoundBank::Synthesize();
  World world;
  GameObject* services = world.CreateObject("services");
  bank.AddServicesTo(*services);
  ASSERT_TRUE(Sound::instance);
  ASSERT_TRUE(Music::instance);
  EXPECT_EQ(Sound::instance->gameObject(), services);
  // Shared pointers compare by address, so equality means that the services hold the very clips of
  // the bank, not copies of them.
  EXPECT_EQ(Sound::instance->otherClips, bank.otherClips);
  EXPECT_EQ(Sound::instance->buttonClips, bank.buttonClips);
  EXPECT_EQ(Music::instance->musicClips, bank.musicClips);

  Sound::PlayIfPresent(Sound::Others::Win);
  // Takes a longer stretch than the other tests because a synthesized clip, unlike a flat one,
  // need not be loud in its first frames.
  std::vector<float> out = Mixed(world.audio, 4096);
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.05f);
}

// ---- the SDL back end -----------------------------------------------------------------------

TEST(SdlAudio, WithoutADeviceItLogsOnceAndPlaysNothing) {
  // The setting stays for the rest of the process, so every SDL test sets the driver it needs
  // before creating its SdlAudio.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  Log::SetSink([&lines](Log::Level, std::string_view line) { lines.emplace_back(line); });
  AudioMixer mixer;
  {
    // The inner block destroys the output while the sink is still in place, so a line logged on
    // closing would count against the single one expected.
    SdlAudio audio(mixer);
    EXPECT_FALSE(audio.IsOpen());
  }
  // The sink refers to the local `lines`, so it has to be removed before that vector goes out of
  // scope.
  Log::SetSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("without sound"), std::string::npos);
}

// Waits (a few seconds at most) for a device's thread to play `channel` to its end.
bool PlayedOut(const AudioChannel& channel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (channel.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Reads the state again rather than reporting the timeout, so a clip that ends just at the
  // deadline still counts as played.
  return !channel.IsPlaying();
}

TEST(SdlAudio, TheDummyDriverPullsTheMix) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  // Declared after the mixer and so destroyed before it, which keeps the mixer alive for as long
  // as the device may pull from it.
  SdlAudio audio(mixer);
  ASSERT_TRUE(audio.IsOpen());
  channel.PlayOneShot(Constant(0.5f, 2205));
  EXPECT_TRUE(PlayedOut(channel));
}

TEST(SdlAudio, TheDiskDriverRecordsTheMix) {
  // The clock count keeps runs apart, since the seed alone can be the same each time.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orb_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  AudioMixer mixer;
  AudioChannel& channel = mixer.CreateChannel();
  const ClipPtr half = Constant(0.5f, 2205);
  {
    SdlAudio audio(mixer);
    ASSERT_TRUE(audio.IsOpen());
    // The clip has this same rate, so nothing is resampled. At full volume and a level too low for
    // the soft bend, its samples can then be compared exactly with the recorded ones.
    EXPECT_EQ(mixer.OutputRate(), 44100);
    channel.PlayOneShot(half);
    EXPECT_TRUE(PlayedOut(channel));
  }
  // Read only after the block above has destroyed the output, so that the device is done with the
  // file.
  std::ifstream in(file, std::ios::binary);
  std::vector<float> recorded;
  float sample = 0;
  // The recording is raw floats without a header; the loop ends at the first read that cannot fill
  // a whole sample.
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
    recorded.push_back(sample);
  }
  std::filesystem::remove(file);
  // Every sample of the clip as it is kept (0.5 to within half a 16-bit step), unchanged.
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), half->At(0)), 2205);
}

}  // namespace
