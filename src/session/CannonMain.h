#pragma once

#include "engine/Object.h"

// The cannon's contact area: a boss fire ball that reaches it slows the cannon's shots.
class CannonMain : public Behaviour {
 public:
  void OnTriggerEnter(GameObject& other) override;
};
