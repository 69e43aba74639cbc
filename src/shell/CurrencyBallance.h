#pragma once

#include "engine/Event.h"
#include "engine/Object.h"

class UiText;

// A label that shows the ruby balance and follows every change of it.
class CurrencyBallance : public Behaviour {
 public:
  // Taken from the same object when not set.
  Ref<UiText> label;

  void Start() override;
  void UpdateBalance();
};
