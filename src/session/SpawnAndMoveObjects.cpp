/*
 * Sends `quality` sparks along one path: the first at once, the others by timer, so with a gapTime
 * of 0.1 the third leaves after 0.2 seconds.
 */
#include "session/SpawnAndMoveObjects.h"

#include <utility>

#include "engine/World.h"
#include "shell/Timer.h"

void SpawnAndMoveObjects::Run() {
  if (waypoints.empty()) {
    return;
  }
  for (int i = 0; i < quality; ++i) {
    if (i == 0) {
      SpawnOne(waypoints);
    } else {
      // The callback keeps its own copy of the points, so setting new waypoints for a later run
      // leaves waiting sparks on their old path.
      Timer::Schedule(this, gapTime * float(i), [this, points = waypoints] { SpawnOne(points); });
    }
  }
}

void SpawnAndMoveObjects::SpawnOne(std::vector<Vec3> points) {
  GameObject* spark = world().Instantiate(objectTemplate, points.front());
  if (!spark) {
    return;
  }
  TweenArgs args;
  args.speed = tweenArgs.speed;
  args.ease = tweenArgs.easeType;
  args.completeMessage = "OnMoveComplete";
  world().tweens.MoveAlong(*spark, std::move(points), std::move(args));
}
