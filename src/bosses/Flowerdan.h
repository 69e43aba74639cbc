#pragma once

#include "bosses/FlowerShot.h"
#include "engine/Instance.h"

// The homing flower shot: it flies straight to the current flower's `target` and is armed
// once it stands there.
class Flowerdan : public FlowerShot {
 public:
  static inline Instance<Flowerdan> instance;

  float speed = 3;

  void Awake() override;
  void Update() override;

 protected:
  void Publish(bool armed) const override;
  bool IsCurrent() const override { return instance.Get() == this; }
};
