/*
 * Keeps a pusher's facing and its wheel animations in step with its motion; a wheel that Awake did
 * not find is skipped.
 */
#include "chain/Pusher.h"

#include <cmath>

#include "chain/SphereController.h"

void Pusher::Awake() {
  for (auto [name, anim] : {std::pair{"Wheel1", &anim1}, std::pair{"Wheel2", &anim2}}) {
    if (GameObject* wheel = gameObject()->Find(name)) {
      anim->Reset(wheel->GetComponent<Animator>());
    }
  }
}

void Pusher::Update() {
  const SphereController* path = controller.Get();
  if (!path || path->defaultSpeed <= 0) {
    return;
  }
  const float pace = (isPausing ? 0 : speed) / path->defaultSpeed;
  for (Animator* wheel : {anim1.Get(), anim2.Get()}) {
    if (wheel) {
      wheel->speed = pace;
    }
  }
}

void Pusher::OnDirectionChanged() {
  const char* trigger = direction() == 1 ? "forward" : "backward";
  for (Animator* wheel : {anim1.Get(), anim2.Get()}) {
    if (wheel) {
      wheel->SetTrigger(trigger);
    }
  }
}

void Pusher::UpdateRotation(float /*s*/) {
  const SphereController* path = controller.Get();
  if (!path || pathIndex < 0 || pathIndex + 1 >= int(path->waypoints().size())) {
    return;
  }
  const Vec3 d = path->waypoints()[pathIndex + 1] - gameObject()->Position();
  // On the way point itself there is no direction to face, so the last rotation stays.
  if (d.SqrLength() <= 0) {
    return;
  }
  // atan2 measures from the x axis; the 90 degrees less make the object's y axis point along the
  // path, so heading along +x gives -90.
  gameObject()->SetRotation(Quat::FromZ(std::atan2(d.y, d.x) * RAD_TO_DEG - 90));
}
