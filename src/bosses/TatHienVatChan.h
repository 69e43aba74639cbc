#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

// An obstacle shown and hidden on a fixed rhythm: hidden for `a` seconds, then shown for `b`,
// and again, from its creation on.
class TatHienVatChan : public Behaviour {
 public:
  int a = 2;  // seconds hidden
  int b = 3;  // seconds shown
  Ref<GameObject> VatChan;

  void Awake() override;

 private:
  Routine Rhythm();
  void Show(bool shown);
};
