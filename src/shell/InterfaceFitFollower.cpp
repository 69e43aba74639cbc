#include "shell/InterfaceFitFollower.h"

#include <utility>

#include "engine/World.h"
#include "shell/UICamera.h"

InterfaceFitFollower::~InterfaceFitFollower() {
  Stop();
}

void InterfaceFitFollower::Start(World& world, std::function<void()> apply) {
  Stop();
  world_ = &world;
  apply_ = std::move(apply);
  Follow();
  sceneSubscription_ = world.onSceneLoaded.Subscribe([this](int) { Follow(); });
}

void InterfaceFitFollower::Stop() {
  if (UICamera* camera = camera_.Get()) {
    camera->onScreenSizeChanged.Unsubscribe(cameraSubscription_);
  }
  camera_.Reset();
  cameraSubscription_ = 0;
  if (world_) {
    world_->onSceneLoaded.Unsubscribe(sceneSubscription_);
    world_ = nullptr;
  }
  sceneSubscription_ = 0;
}

void InterfaceFitFollower::Follow() {
  apply_();
  // One subscription at a time, to whichever interface camera is live now.
  if (UICamera* old = camera_.Get()) {
    old->onScreenSizeChanged.Unsubscribe(cameraSubscription_);
  }
  camera_ = UICamera::instance;
  cameraSubscription_ = 0;
  if (UICamera* camera = camera_.Get()) {
    cameraSubscription_ = camera->onScreenSizeChanged.Subscribe([this] { apply_(); });
  }
}
