#pragma once

#include "engine/Object.h"

// A small scenery creature drawn at three quarters of its size.
class EchMap : public Behaviour {
 public:
  static constexpr float SCALE = 0.75f;

  void Awake() override;
};
