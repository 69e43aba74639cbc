/*
 * Keeps a clock for each animation track, working with names and times alone. SetAnimation and
 * AddAnimation fill a track's current entry or its queue, EngineTick moves the clock and swaps in
 * the next entry, and the getters read the result. Reading a track that does not exist gives an
 * empty or zero answer.
 */
#include "engine/Skeleton.h"

float SkeletonAnimation::LengthOf(const std::string& name) const {
  auto it = lengths.find(name);
  return it == lengths.end() ? defaultLength : it->second;
}

// Growing tracks_ can move the tracks, so the returned reference holds only until the next call
// that adds one.
SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
  if (track >= int(tracks_.size())) {
    tracks_.resize(track + 1);
  }
  return tracks_[track];
}

void SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  engineTicked_ = true;
  Track& t = TrackAt(track);
  t.current = {name, loop, 0};
  t.playing = true;
  t.time = 0;
  t.queue.clear();
}

void SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  engineTicked_ = true;
  Track& t = TrackAt(track);
  if (!t.playing) {
    t.current = {name, loop, 0};
    t.playing = true;
    // A negative clock is the delay: with delay 0.5, length 1 and timeScale 1 the animation ends
    // after 1.5 seconds, though GetCurrent names it at once.
    t.time = -delay;
    return;
  }
  t.queue.push_back({name, loop, delay});
}

std::string SkeletonAnimation::GetCurrent(int track) const {
  if (track < 0 || track >= int(tracks_.size()) || !tracks_[track].playing) {
    return {};
  }
  return tracks_[track].current.name;
}

bool SkeletonAnimation::IsLooping(int track) const {
  return track >= 0 && track < int(tracks_.size()) && tracks_[track].playing &&
         tracks_[track].current.loop;
}

float SkeletonAnimation::TrackTime(int track) const {
  return track >= 0 && track < int(tracks_.size()) ? tracks_[track].time : 0;
}

void SkeletonAnimation::ClearTrack(int track) {
  if (track >= 0 && track < int(tracks_.size())) {
    tracks_[track] = {};
  }
}

void SkeletonAnimation::EngineTick(float dt) {
  for (Track& t : tracks_) {
    if (!t.playing) {
      continue;
    }
    t.time += dt * timeScale;
    const float length = LengthOf(t.current.name);
    if (t.current.loop) {
      // A looping animation gives way to a queued one at the end of a cycle.
      if (!t.queue.empty() && t.time >= length + t.queue.front().delay) {
        t.current = t.queue.front();
        t.queue.pop_front();
        t.time = 0;
      } else if (t.time >= length && length > 0) {
        // Subtracting keeps the overshoot: length 1 at time 1.05 goes on from 0.05.
        t.time -= length;
      }
      continue;
    }
    if (t.time >= length) {
      if (!t.queue.empty()) {
        // The overshoot counts toward the next delay: length 1, time 1.1 and delay 0.5 give -0.4,
        // so 0.4 of waiting remains.
        const float over = t.time - length;
        t.current = t.queue.front();
        t.queue.pop_front();
        t.time = over - t.current.delay;
      } else {
        // A finished one-shot animation holds its last pose but is no longer current.
        t.playing = false;
      }
    }
  }
}
