/*
 * Gathers what a drawable inherits from its parents into one placement for drawing.
 */
#include "shell/UiGroup.h"

#include <cmath>

float UiGroup::AlphaOf(const GameObject& obj) {
  float alpha = 1;
  for (const GameObject* o = &obj; o; o = o->Parent()) {
    if (const auto* group = o->GetComponent<UiGroup>()) {
      // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
      alpha *= group->alpha;
    }
  }
  return alpha;
}

UiPlacement PlacementOf(const Drawable& drawable) {
  const GameObject& obj = *drawable.gameObject();
  const float unitsPerWorld = drawable.space == Drawable::Space::Interface ? 100.0f : 1.0f;
  // The absolute value keeps the size positive on a flipped object.
  return {obj.Position() * unitsPerWorld, std::fabs(obj.LossyScale().y), UiGroup::AlphaOf(obj)};
}
