#pragma once

#include "engine/Instance.h"

// What the shop asks of the store purchasing service, which registers itself here. Without one
// (no store in this build) the shop tells the player the store is not available.
class PurchaseLink {
 public:
  static inline Instance<PurchaseLink> instance;

  virtual ~PurchaseLink() = default;

  // Starts buying the ruby pack at `index` of the shop's list.
  virtual void BuyProduct(int index) = 0;
};
