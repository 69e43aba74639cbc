/*
 * Turns effect and click requests into one-shot plays on one mixer channel; the second channel
 * only shares its mute state here. Awake opens both channels, so a play requested before it is
 * dropped, and Start then applies the stored switch. The static IfPresent calls forward to the
 * registered instance, and an effect's enum value doubles as its index into clips, pitches and
 * names.
 */
#include "shell/Sound.h"

#include <array>
#include <cstddef>

#include "engine/World.h"
#include "shell/AudioSwitches.h"

namespace {

// Must stay in enum order, since Name looks up by value: entry 17 is "Boss2_hit".
constexpr std::array<std::string_view, Sound::OTHERS_COUNT> OTHERS_NAMES = {
    "Shoot", "Hit",       "Explosion",   "Match",     "FireBall", "MoveBack",  "Pause",
    "Win",   "Fail",      "ChangeColor", "Warming",   "Text1",    "Text2",     "Text3",
    "Text4", "Boss1",     "Boss2",       "Boss2_hit", "Boss3",    "StarLevel", "BallHidden",
    "Bang",  "Boss2_win", "Boss2_Move",  "Boss2_Het",
};

// The clip at an enum's index; none for a value the list does not reach.
template <class E>
std::shared_ptr<const AudioClip> ClipAt(const std::vector<std::shared_ptr<const AudioClip>>& clips,
                                        E type) {
  // A negative value turns into a huge index, so the single comparison below rejects both ends.
  const auto index = static_cast<std::size_t>(type);
  return index < clips.size() ? clips[index] : nullptr;
}

}  // namespace

// Without Awake there is no mixer and no channel to give back.
Sound::~Sound() {
  if (mixer_) {
    mixer_->DestroyChannel(audioSource);
    mixer_->DestroyChannel(loopAudioSource);
  }
}

void Sound::Awake() {
  instance = this;
  mixer_ = &world().audio;
  audioSource = &mixer_->CreateChannel();
  loopAudioSource = &mixer_->CreateChannel();
}

void Sound::Start() {
  UpdateSetting();
}

void Sound::Play(Others type, float volume) {
  if (!audioSource) {
    return;
  }
  // The volume stays on the channel afterwards, so the next button click plays at it too.
  audioSource->SetVolume(volume);
  const auto index = static_cast<std::size_t>(type);
  // The array starts at 0, which counts as unset and plays at rate 1.
  const float pitch = index < pitches.size() && pitches[index] > 0 ? pitches[index] : 1;
  audioSource->PlayOneShot(ClipAt(otherClips, type), 1, pitch);
}

void Sound::PlayButton(Button type) {
  if (audioSource) {
    audioSource->PlayOneShot(ClipAt(buttonClips, type));
  }
}

bool Sound::IsEnabled() {
  return AudioSwitches::SoundEnabled();
}

bool Sound::IsMuted() {
  return !IsEnabled();
}

// The switch is stored first because UpdateSetting reads it back to decide the mute.
void Sound::SetEnabled(bool enabled) {
  AudioSwitches::SetSoundEnabled(enabled);
  UpdateSetting();
}

void Sound::UpdateSetting() {
  const bool mute = IsMuted();
  if (audioSource) {
    audioSource->SetMute(mute);
  }
  if (loopAudioSource) {
    loopAudioSource->SetMute(mute);
  }
}

void Sound::PlayIfPresent(Others type, float volume) {
  if (instance) {
    instance->Play(type, volume);
  }
}

void Sound::SetPitchIfPresent(Others type, float pitch) {
  const auto index = static_cast<std::size_t>(type);
  if (instance && index < instance->pitches.size()) {
    instance->pitches[index] = pitch;
  }
}

void Sound::PlayButtonIfPresent(Button type) {
  if (instance) {
    instance->PlayButton(type);
  }
}

std::string_view Sound::Name(Others type) {
  const auto index = static_cast<std::size_t>(type);
  return index < OTHERS_NAMES.size() ? OTHERS_NAMES[index] : std::string_view{};
}
