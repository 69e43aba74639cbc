#pragma once

#include <functional>

#include "engine/Event.h"

class World;

// Keeps one behaviour in step with the interface camera's fitting: runs `apply` now and after
// every refit, and after each scene load runs it again and follows the interface camera of
// the new scene. Ends with its owner.
class InterfaceFitFollower {
 public:
  InterfaceFitFollower() = default;
  InterfaceFitFollower(const InterfaceFitFollower&) = delete;
  InterfaceFitFollower& operator=(const InterfaceFitFollower&) = delete;

  void Start(World& world, std::function<void()> apply);
  void Stop();

 private:
  void Follow();

  std::function<void()> apply_;
  Subscription cameraSubscription_;
  Subscription sceneSubscription_;
};
