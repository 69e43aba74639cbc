#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Instance.h"
#include "engine/Object.h"

// Sound effects and button clicks, played once on the main channel. Disabled sound mutes both
// channels, so effects still play, unheard.
class Sound : public Behaviour {
 public:
  enum class Others : std::int32_t {
    Shoot = 0,
    Hit = 1,
    Explosion = 2,
    Match = 3,
    FireBall = 4,
    MoveBack = 5,
    Pause = 6,
    Win = 7,
    Fail = 8,
    ChangeColor = 9,
    Warming = 10,  // the warning near the end hole
    Text1 = 11,
    Text2 = 12,
    Text3 = 13,
    Text4 = 14,
    Boss1 = 15,
    Boss2 = 16,
    Boss2_hit = 17,
    Boss3 = 18,
    StarLevel = 19,
    BallHidden = 20,
    Bang = 21,
    Boss2_win = 22,
    Boss2_Move = 23,
    Boss2_Het = 24,
  };
  static constexpr int OTHERS_COUNT = 25;

  enum class Button : std::int32_t { Default = 0 };
  static constexpr int BUTTON_COUNT = 1;

  // The volume every caller plays effects with.
  static constexpr float DEFAULT_VOLUME = 0.5f;

  static inline Instance<Sound> instance;

  // Plays effects and button clicks.
  AudioChannel* audioSource = nullptr;
  // Second channel, muted together with the first.
  AudioChannel* loopAudioSource = nullptr;
  std::vector<std::shared_ptr<const AudioClip>> buttonClips;  // by Button
  std::vector<std::shared_ptr<const AudioClip>> otherClips;   // by Others
  // Playback rate of each effect from now on (0: as made); the match sound climbs along a
  // chain reaction.
  std::array<float, OTHERS_COUNT> pitches{};

  ~Sound() override;
  void Awake() override;  // registers the instance and opens both channels
  void Start() override;  // applies the stored switch

  // Sets the main channel's volume, then plays the effect once on it.
  void Play(Others type, float volume);
  // Plays the click once on the main channel at its current volume.
  void PlayButton(Button type);

  static bool IsEnabled();  // "sound_enabled"
  static bool IsMuted();
  void SetEnabled(bool enabled);
  // Mutes both channels exactly when sound is disabled.
  void UpdateSetting();

  // For callers that also run without sound (headless sessions, tests): do nothing when no
  // Sound exists.
  static void PlayIfPresent(Others type, float volume = DEFAULT_VOLUME);
  static void PlayButtonIfPresent(Button type = Button::Default);

  // The effect plays at `pitch` from now on (1 as made); does nothing when no Sound exists.
  static void SetPitchIfPresent(Others type, float pitch);

  // The exact name of an effect ("Boss2_hit"), or an empty view outside the enum.
  static std::string_view Name(Others type);

 private:
  AudioMixer* mixer_ = nullptr;
};
