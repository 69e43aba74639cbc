#pragma once

#include "session/Item.h"

// The pick-up kinds. Every kind ends the flight of the shot that collected it exactly once:
// the cannon's power-ups end it when the new ball is loaded, the others end it themselves.

// Loads a bomb as the cannon's current ball.
class ItemBomb : public Item {
 public:
  void DoTask() override;
};

// Loads a colour shot as the cannon's current ball.
class ItemColor : public Item {
 public:
  void DoTask() override;
};

// Turns both cannon balls into multicolour balls.
class ItemMultiColor : public Item {
 public:
  void DoTask() override;
};

// Holds every chain still for a while.
class ItemPause : public Item {
 public:
  void DoTask() override;
};

// Rolls every chain back for a moment.
class ItemBackward : public Item {
 public:
  void DoTask() override;
};

// Drops a rain of bombs on the chains.
class ItemRainBomb : public Item {
 public:
  void DoTask() override;
};

// Sends a shower of coin sparks to the coin counter; it grants nothing else.
class ItemCoin : public Item {
 public:
  void DoTask() override;
};
