#pragma once

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

// Fades an interface element and everything under it, so an animated dialog or badge fades
// as one.
class UiGroup : public Component {
 public:
  float alpha = 1;

  // The product of the alphas of every group from `obj` up to the root.
  static float AlphaOf(const GameObject& obj);
};

// Where a drawable of the interface kit draws: its object's position in the units of its
// space (100 per world unit for the interface), the object's scale and its inherited alpha.
struct UiPlacement {
  Vec3 center;
  float scale = 1;
  float alpha = 1;
};
UiPlacement PlacementOf(const Drawable& drawable);
