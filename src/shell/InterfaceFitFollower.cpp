/*
 * Runs a callback at once, after each scene load and whenever the live camera's screen size
 * changes. Follow resubscribes on each load, since the new scene may bring another camera. `apply`
 * must hold a callable, as Start invokes it immediately.
 */
#include "shell/InterfaceFitFollower.h"

#include <utility>

#include "engine/World.h"
#include "shell/UICamera.h"

void InterfaceFitFollower::Start(World& world, std::function<void()> apply) {
  Stop();
  apply_ = std::move(apply);
  Follow();
  sceneSubscription_ = world.onSceneLoaded.Subscribe([this](int) { Follow(); });
}

void InterfaceFitFollower::Stop() {
  cameraSubscription_.Reset();
  sceneSubscription_.Reset();
}

void InterfaceFitFollower::Follow() {
  apply_();
  // One subscription at a time, to whichever interface camera is live now.
  cameraSubscription_.Reset();
  if (UICamera* camera = UICamera::instance.Get()) {
    cameraSubscription_ = camera->onScreenSizeChanged.Subscribe([this] { apply_(); });
  }
}
