#pragma once

#include <vector>

#include "engine/Object.h"

// The fill of one heart in a boss's heart display: a rectangle whose width shows the heart
// units left in that heart. It sits on the first child of each heart.
class HeartFill : public Component {
 public:
  float width = 0.5f;
  float height = 0.4f;
};

// A boss's heart units and the display that shows them. The display's direct children are the
// hearts, in order; the first child of each heart carries its HeartFill. Hearts drain from the
// last towards the first, each in `health` equal steps.
struct HeartDisplay {
  // Fill rectangle of each heart, in heart order.
  std::vector<Ref<HeartFill>> masks;
  int heartCount = 0;
  int heartRemain = 0;
  // Full width of a fill rectangle, taken from the first heart.
  float maxWidth = 0;
  // Heart units per heart, at least 1.
  int health = 1;

  // Reads the hearts of `hud` and fills every heart. A heart without a fill rectangle keeps
  // an empty entry, so counting stays by child order.
  void Build(GameObject* hud, int unitsPerHeart);
  // One heart unit lost: lowers heartRemain and narrows the heart it came from. True when this
  // hit took the last unit (heartRemain now 0), so a boss dies once. Hits past zero keep the
  // first heart empty and never reach outside the display.
  bool Hit();
  // Width of heart `index`'s fill (0 for a missing rectangle).
  float WidthOf(int index) const;
  // Every heart full again with `units` left (a returning block character).
  void Refill(int units);
};
