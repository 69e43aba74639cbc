#pragma once

#include "engine/Object.h"

// Interface units in one world unit: interface sizes and authored interface positions divide
// by this to become object positions.
inline constexpr float UI_UNITS_PER_WORLD_UNIT = 100;

// The size of an interface element in interface units (100 per world unit): what the screen
// fitting sets on canvases and cover bars. Its object's position is its centre.
class UiRect : public Component {
 public:
  UiRect() = default;
  UiRect(float w, float h) : width(w), height(h) {}

  float width = 0;
  float height = 0;
};
