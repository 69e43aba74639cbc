#include "shell/Music.h"

#include <array>
#include <cstddef>
#include <utility>

#include "shell/AudioSwitches.h"

namespace {

constexpr std::array<std::string_view, Music::TYPE_COUNT> TYPE_NAMES = {"None", "Home", "Main1",
                                                                        "Main2", "Main3"};

}  // namespace

Music::~Music() {
  if (mixer_) {
    mixer_->DestroyChannel(audioSource);
  }
}

void Music::Awake() {
  instance = this;
  mixer_ = &world().audio;
  audioSource = &mixer_->CreateChannel();
}

void Music::Play(Type type) {
  if (type == Type::None || !audioSource) {
    return;
  }
  requestedType = type;
  // While a change runs, the last track asked for is the one that ends up playing: the new
  // change takes over the fade where it stands (two changes fading one channel would let the
  // earlier request win, and a scene left quickly would keep the wrong track).
  const bool changing = world().IsScheduled(changeTask_);
  if (!changing && type == currentType && audioSource->IsPlaying()) {
    return;
  }
  if (changing) {
    world().Cancel(changeTask_);
  }
  changeTask_ = world().StartRoutine(this, ChangeTrack(type));
}

void Music::Play() {
  Play(currentType);
}

void Music::Stop() {
  if (audioSource) {
    audioSource->Stop();
  }
}

void Music::SetTracks(std::vector<std::shared_ptr<const AudioClip>> tracks) {
  musicClips = std::move(tracks);
  // A running change picks its clip when it ends; otherwise a track that started silent
  // starts now.
  if (!audioSource || !IsEnabled() || currentType == Type::None ||
      world().IsScheduled(changeTask_) || audioSource->IsPlaying()) {
    return;
  }
  const auto index = static_cast<std::size_t>(currentType);
  audioSource->SetClip(index < musicClips.size() ? musicClips[index] : nullptr);
  audioSource->Play(true);
}

bool Music::IsEnabled() {
  return AudioSwitches::MusicEnabled();
}

bool Music::IsMuted() {
  return !IsEnabled();
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
  AudioSwitches::SetMusicEnabled(enabled);
  if (updateMusic) {
    UpdateSetting();
  }
}

void Music::UpdateSetting() {
  if (!audioSource) {
    return;
  }
  if (IsEnabled()) {
    Play(currentType == Type::None ? requestedType : currentType);
  } else {
    audioSource->Stop();
  }
}

std::string_view Music::Name(Type type) {
  const auto index = static_cast<std::size_t>(type);
  return index < TYPE_NAMES.size() ? TYPE_NAMES[index] : std::string_view{};
}

Routine Music::ChangeTrack(Type type) {
  while (audioSource->Volume() >= FADE_FLOOR) {
    audioSource->SetVolume(audioSource->Volume() - FADE_STEP);
    co_await Wait(FADE_STEP_SECONDS);
  }
  audioSource->Stop();
  if (IsEnabled()) {
    currentType = type;
    const auto index = static_cast<std::size_t>(type);
    audioSource->SetClip(index < musicClips.size() ? musicClips[index] : nullptr);
    audioSource->Play(true);
  }
  audioSource->SetVolume(1);
}
