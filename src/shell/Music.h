#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Instance.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

// The music: one looping track at a time, with a short fade-out between tracks.
class Music : public Behaviour {
 public:
  enum class Type : std::int32_t {
    None = 0,  // no track; playing it is ignored
    Home = 1,  // home and map scenes
    Main1 = 2,
    Main2 = 3,
    Main3 = 4,
  };
  static constexpr int TYPE_COUNT = 5;

  // Fade-out of a track change: this much volume every FADE_STEP_SECONDS while the volume is
  // at least FADE_FLOOR.
  static constexpr float FADE_STEP = 0.2f;
  static constexpr double FADE_STEP_SECONDS = 0.1;  // double: a float 0.1 waits a frame more
  static constexpr float FADE_FLOOR = 0.1f;

  static inline Instance<Music> instance;

  // Plays the current track.
  AudioChannel* audioSource = nullptr;
  std::vector<std::shared_ptr<const AudioClip>> musicClips;  // by Type
  // Track last started while music was enabled.
  Type currentType = Type::None;
  // Track last asked for, enabled or not: what switching music on plays when no track has
  // started yet (a game begun with music off).
  Type requestedType = Type::None;

  ~Music() override;
  void Awake() override;  // registers the instance and opens the channel

  // Changes to `type` unless it is None or already playing with no change under way.
  void Play(Type type);
  void Play();  // the current track
  void Stop();
  // Hands over the tracks (made after start-up); a track that should be playing starts.
  void SetTracks(std::vector<std::shared_ptr<const AudioClip>> tracks);

  static bool IsEnabled();  // "music_enabled"
  static bool IsMuted();
  void SetEnabled(bool enabled, bool updateMusic);
  // Enabled: plays the current track (or the one asked for, if none has started); disabled:
  // stops the channel.
  void UpdateSetting();

  // The exact name of a track ("Main2"), or an empty view outside the enum.
  static std::string_view Name(Type type);

 private:
  // Fades the playing track out over a few frames, then starts `type` when music is enabled.
  Routine ChangeTrack(Type type);

  AudioMixer* mixer_ = nullptr;
  World::TaskId changeTask_ = 0;  // the running track change, if any
};
