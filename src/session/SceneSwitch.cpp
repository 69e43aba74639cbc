/*
 * Checks a build index against the world's scene list before loading, and sends a reload of the
 * active scene through the same check.
 */
#include "session/SceneSwitch.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

bool SceneSwitch::Has(const World& world, int buildIndex) {
  return const_cast<World&>(world).scenes().Find(buildIndex) != nullptr;
}

void SceneSwitch::Load(World& world, int buildIndex) {
  if (!Has(world, buildIndex)) {
    Log::Warn("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  world.LoadScene(buildIndex);
}

void SceneSwitch::Reload(World& world) {
  Load(world, world.ActiveScene());
}
