#pragma once

#include <memory>
#include <vector>

#include "engine/Audio.h"

class GameObject;

// Every clip the game plays, synthesized at start-up by our own code: the effects by
// Sound::Others, the button clicks by Sound::Button and a looping track per Music::Type
// (None has no clip, its slot stays empty).
class SoundBank {
 public:
  static SoundBank Synthesize();

  std::vector<std::shared_ptr<const AudioClip>> otherClips;
  std::vector<std::shared_ptr<const AudioClip>> buttonClips;
  std::vector<std::shared_ptr<const AudioClip>> musicClips;

  // Adds the Sound and Music services, holding these clips, to the process-wide object.
  void AddServicesTo(GameObject& serviceObject) const;
  // Gives these clips to the running Sound and Music services (started silent).
  void SupplyServices() const;
  // Every clip in the order effects, buttons, music.
  std::vector<std::shared_ptr<const AudioClip>> AllClips() const;
};
