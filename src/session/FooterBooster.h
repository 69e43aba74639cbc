#pragma once

#include <functional>

#include "chain/SphereKinds.h"
#include "engine/Object.h"

class BoosterNumber;

// A booster button in the footer of the play screen: a press spends one stored unit of its
// booster and uses it, or opens the shop when the stock is empty. A press that cannot act
// spends nothing.
class FooterBooster : public Behaviour {
 public:
  // The booster the button uses.
  BallBoosterType boosterID = BallBoosterType::Rain;
  // The stock counter shown on the button; its booster's stock is the one tested and spent.
  Ref<BoosterNumber> boosterNumber;

  // Opens the shop on its booster tab; the shop sets it. Unset, an empty stock does nothing.
  static inline std::function<void()> openShop;

  // Binds OnClick to the pointer target on the button's object.
  void Start() override;
  void OnClick();

 private:
  // Whose stock is tested and spent: the counter's booster, or the button's own without one.
  int StockID() const;
  // Whether the press can use the booster now.
  bool CanAct() const;
  void Act();
};
