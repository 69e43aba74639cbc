#pragma once

#include <string>

#include "engine/Instance.h"
#include "engine/Object.h"

// The character shown working the cannon. It plays an animation on its skeleton once and then
// goes back to idling.
class Ctr_Green : public Behaviour {
 public:
  static inline Instance<Ctr_Green> instance;

  void Awake() override;

  // Plays `nameAnimation` on the skeleton of `obj` (looping when asked) and queues the looping
  // "idle" after it; an animation already playing is not restarted.
  void AnimationHit(GameObject* obj, const std::string& nameAnimation, bool loop);
  // For animation events and controls: plays `KieuCd` on this character the same way.
  void MeoRun(const std::string& KieuCd);
  // Removes the character a second later.
  void AnMeo_Win();
};
