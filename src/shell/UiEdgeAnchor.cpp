/*
 * Recomputes only the local y from the parent's height: 1280 units give 6.4 at the top and -6.4 at
 * the bottom. Without a parent UiRect the object stays put.
 */
#include "shell/UiEdgeAnchor.h"

#include "shell/UiRect.h"

void UiEdgeAnchor::Apply() {
  const GameObject* parent = gameObject()->Parent();
  const UiRect* rect = parent ? parent->GetComponent<UiRect>() : nullptr;
  if (!rect) {
    return;
  }
  const float halfHeight = rect->height * 0.5f / UI_UNITS_PER_WORLD_UNIT;
  const Vec3 at = gameObject()->LocalPosition();
  gameObject()->SetLocalPosition({at.x, edge == Edge::Top ? halfHeight : -halfHeight, at.z});
}
