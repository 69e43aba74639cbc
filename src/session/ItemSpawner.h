#pragma once

#include <array>
#include <vector>

#include "chain/Attacks.h"
#include "engine/Math.h"

class GameObject;
class Sphere;
class World;

// Drops pick-up items after large explosions. The play-session controller keeps the level's
// count of items and the time of the latest one and passes them in.
class ItemSpawner {
 public:
  ItemSpawner() = delete;

  // Chance weights of the item templates, by index: the sixth is a fifth as likely as each of
  // the others.
  static constexpr std::array<float, 6> ITEM_WEIGHTS = {100, 100, 100, 100, 100, 20};
  // An item keeps this far inside the visible area's sides, and this far from its top and
  // bottom (the score bar and the footer).
  static constexpr float SIDE_MARGIN = 0.3f;
  static constexpr float END_MARGIN = 1;
  // Items sit this much nearer the viewer than the balls.
  static constexpr float ITEM_LIFT = 0.3f;

  // After an explosion of `explodedBalls` (in chain order): maybe creates an item at the
  // middle ball, as `config` allows. An item that would sit too near the screen's edge is not
  // created but still counts. Returns the new item, or none.
  static GameObject* SpawnRandomItem(World& world, const ItemConfig& config,
                                     const std::vector<Sphere*>& explodedBalls, int& numItems,
                                     float& lastItemTime);

  // Half-width and half-height of the visible area in world units: the interface camera's
  // fitted area, or the interface view itself when the scene has no such camera.
  static Vec3 VisibleHalfSize(const World& world);
};
