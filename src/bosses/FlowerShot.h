#pragma once

#include "engine/Object.h"

// What the two flower shots share: once armed, the first ball that touches one gives the
// cannon a bomb and the shot goes; an unarmed shot lets balls pass. The shot's object carries
// the tag "Key", so the ball that touches an armed one ends as it does on a pick-up item.
class FlowerShot : public Behaviour {
 public:
  // Armed: settled where it stops.
  bool nobom = false;

  void OnTriggerEnter(GameObject& other) override;

 protected:
  // Tells the chain whether the current shot of this kind is armed.
  virtual void Publish(bool armed) const = 0;
  virtual bool IsCurrent() const = 0;
  // Sets `nobom` and keeps the chain's reading of it up to date.
  void SetArmed(bool armed);
  void OnDestroy() override;
};
