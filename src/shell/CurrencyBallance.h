#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Object.h"

class UiText;

// A label that shows the ruby balance and follows every change of it.
class CurrencyBallance : public Behaviour {
 public:
  // Taken from the same object when not set.
  Ref<UiText> label;
  // Around the number, for a label that reads as a sentence ("You have 6 rubies").
  std::string prefix, suffix;

  void Start() override;
  void UpdateBalance();
};
