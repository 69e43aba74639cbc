/*
 * Decides whether an explosion leaves a pick-up, and where. The group size, a random roll, the
 * level's item limit and the time gap are tested in turn, and failing one leaves the caller's
 * count and time untouched. After that the attempt is charged, even if the position or the
 * template lookup yields no item.
 */
#include "session/ItemSpawner.h"

#include <cmath>

#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/World.h"
#include "shell/CUtils.h"
#include "shell/UICamera.h"

GameObject* ItemSpawner::SpawnRandomItem(World& world, const ItemConfig& config,
                                         const std::vector<Sphere*>& explodedBalls, int& numItems,
                                         float& lastItemTime) {
  const int n = int(explodedBalls.size());
  // An empty group has no middle ball, even where a record asks for no minimum.
  if (n < config.minExplodeBalls || n == 0) {
    return nullptr;
  }
  // Works as a percentage: with 30, a roll above 30 drops nothing.
  if (config.randomCoef < float(world.random.Range(0, 100))) {
    return nullptr;
  }
  const float now = world.Time();
  // With the last item at 20 s and a gap of 5, the next is allowed from 25 s on.
  if (numItems >= config.maxItems || lastItemTime + config.gapTime > now) {
    return nullptr;
  }

  const Vec3 p =
      explodedBalls[std::size_t(n / 2)]->gameObject()->Position() - Vec3(0, 0, ITEM_LIFT);
  const Vec3 visible = VisibleHalfSize(world);
  GameObject* item = nullptr;
  // With a half-width of 5, the item's x must lie strictly between -4.7 and 4.7.
  if (std::fabs(p.x) < visible.x - SIDE_MARGIN && std::fabs(p.y) < visible.y - END_MARGIN) {
    const int index = CUtils::ChooseRandomWithProbs(ITEM_WEIGHTS);
    const MonoUtils* utils = MonoUtils::instance.Get();
    if (utils && index >= 0 && index < int(utils->items.size())) {
      item = world.Instantiate(utils->items[std::size_t(index)], p);
    }
  }
  // Counted whether or not it was created: a spot near the edge still uses up an item.
  ++numItems;
  lastItemTime = now;
  return item;
}

Vec3 ItemSpawner::VisibleHalfSize(const World& world) {
  if (const UICamera* camera = UICamera::instance.Get()) {
    return {camera->width, camera->height, 0};
  }
  const float halfHeight = world.uiCamera.orthographicSize;
  // A 1080 by 1920 screen with half-height 5 gives a half-width of 2.8125. A zero screen height
  // gives width 0, so no position passes the margin test.
  const float aspect =
      world.screenHeight > 0 ? float(world.screenWidth) / float(world.screenHeight) : 0.0f;
  return {halfHeight * aspect, halfHeight, 0};
}
