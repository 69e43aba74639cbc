#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"

// Stand-in for a skeletal-animation runtime: animations by name with authored lengths, set on a
// track (looping or not), the next one queued after it, the current one readable.
class SkeletonAnimation : public Behaviour {
 public:
  // Authored animation lengths in seconds; an unknown name lasts `defaultLength`.
  std::map<std::string, float> lengths;
  float defaultLength = 1;
  float timeScale = 1;
  bool flipX = false;

  void SetAnimation(int track, const std::string& name, bool loop);
  // Queues `name` after the track's current (and already queued) animations; `delay` is the
  // time after the previous one ends.
  void AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
  // Name of the animation playing on the track, empty when none.
  std::string GetCurrent(int track) const;
  bool IsLooping(int track) const;
  float TrackTime(int track) const;
  void ClearTrack(int track);

  void EngineTick(float dt) override;

 private:
  struct Entry {
    std::string name;
    bool loop = false;
    float delay = 0;
  };
  struct Track {
    Entry current;
    bool playing = false;
    float time = 0;
    std::deque<Entry> queue;
  };
  float LengthOf(const std::string& name) const;
  Track& TrackAt(int track);

  std::vector<Track> tracks_;
};
