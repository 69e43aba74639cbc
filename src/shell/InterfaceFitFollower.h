#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Object.h"

class UICamera;
class World;

// Keeps one behaviour in step with the interface camera's fitting: runs `apply` now and after
// every refit, and after each scene load runs it again and follows the interface camera of
// the new scene. Ends with its owner.
class InterfaceFitFollower {
 public:
  InterfaceFitFollower() = default;
  ~InterfaceFitFollower();
  InterfaceFitFollower(const InterfaceFitFollower&) = delete;
  InterfaceFitFollower& operator=(const InterfaceFitFollower&) = delete;

  void Start(World& world, std::function<void()> apply);
  void Stop();

 private:
  void Follow();

  World* world_ = nullptr;
  std::function<void()> apply_;
  Ref<UICamera> camera_;
  Event<>::Id cameraSubscription_ = 0;
  Event<int>::Id sceneSubscription_ = 0;
};
