/*
 * Turns a placement into a world position by trying its sources in a fixed order: a written point
 * beats a name, and a scene object beats a marker template.
 */
#include "chain/PlacementPoint.h"

#include "chain/TemplateKinds.h"
#include "engine/World.h"

std::optional<Vec3> WorldPointOf(World& world, const Placement& placement) {
  if (placement.point) {
    return placement.point;
  }
  if (placement.name.empty()) {
    return std::nullopt;
  }
  if (const GameObject* marker = world.FindByName(placement.name)) {
    return marker->Position();
  }
  const TemplateInfo* info = world.templates().Info(placement.name);
  if (info && info->kind == TemplateKinds::MARKER) {
    return info->position;
  }
  return std::nullopt;
}
