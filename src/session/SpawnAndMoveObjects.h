#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

// The score-flight effect: a few sparks, one after another, fly along a point list. Each spark
// is told "OnMoveComplete" when it arrives (its own component removes it).
class SpawnAndMoveObjects : public Behaviour {
 public:
  struct FlightArgs {
    float speed = 0.7f;  // world units per second
    Ease easeType = Ease::Linear;
  };

  // Template of one spark.
  std::string objectTemplate;
  // How many sparks, and the seconds between two of them.
  int quality = 1;
  float gapTime = 0.1f;
  FlightArgs tweenArgs;
  // The points to fly along; set before each run.
  std::vector<Vec3> waypoints;

  // Sends the sparks along the current waypoints.
  void Run();

 private:
  void SpawnOne(std::vector<Vec3> points);
};
