#pragma once

#include "engine/Object.h"

class UiText;
struct Product;

// The local store's own confirmation sheet over the game: the product, its price, Buy and
// Cancel; after Buy it says the payment is being taken until the store answers. Its presses
// go to the local store; everything behind it is out of reach while it is up.
class StoreSheet : public Behaviour {
 public:
  Ref<UiText> title;
  Ref<UiText> price;
  Ref<UiText> status;      // "Taking payment ..." once Buy is pressed
  Ref<GameObject> choice;  // the Buy and Cancel buttons

  void ShowConfirmation(const Product& product);
  void ShowCharging();

  void OnBuyClick();
  void OnCancelClick();
};
