#pragma once

#include "chain/SphereKinds.h"
#include "engine/Object.h"

class UiText;

// The stock counter on a booster button: shows how many units of its booster are stored and
// follows every change.
class BoosterNumber : public Behaviour {
 public:
  BallBoosterType boosterID = BallBoosterType::Rain;
  // Shows the number: the text on the counter's own object unless set.
  Ref<UiText> text;

  void Start() override;

  void UpdateUI();
  // A stock changed; only its own booster's matters.
  void OnBoosterNumberChanged(int changedID);
};
