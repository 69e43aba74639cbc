#pragma once

#include "engine/Instance.h"
#include "engine/Object.h"

// Marks the process-wide service object, which survives scene loads. The first one stays; a
// copy that a later scene brings in removes itself.
class DonotDestroyOnLoad : public Behaviour {
 public:
  static inline Instance<DonotDestroyOnLoad> instance;

  void Awake() override;
};
