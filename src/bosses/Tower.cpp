/*
 * Repeats a throw every Period() seconds, skipping beats while hazards are held. Each throw draws
 * an angle, works out a target and tweens a new shot there, with subclasses supplying beat, angle
 * range and template.
 */
#include "bosses/Tower.h"

#include "bosses/HazardHold.h"
#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

// Shorter muzzle lines point nowhere.
constexpr float MIN_AIM = 0.00001f;

}  // namespace

void Tower::Start() {
  const float period = Period();
  InvokeRepeating("Fire", period, period, [this] { ThrowOnBeat(); });
}

void Tower::ThrowOnBeat() {
  if (!HazardsHeld()) {
    Throw(Random::Range(MinAngle(), MaxAngle()));
  }
}

Vec3 Tower::TargetFor(int degrees) const {
  const GameObject* from = fireTr ? fireTr.Get() : gameObject();
  const Vec3 start = from->Position();
  const Vec3 toward = directionPoint ? directionPoint->Position() - start : gameObject()->Up();
  const Vec3 turned = Quat::FromZ(float(degrees)).Rotate(toward);
  const float length = turned.Length();
  // A line too short to have a direction becomes the zero vector instead of being divided by its
  // length, so the target is then the origin.
  const Vec3 d = length < MIN_AIM ? Vec3{} : turned / length;
  return d * REACH;
}

GameObject* Tower::Throw(int degrees) {
  const GameObject* from = fireTr ? fireTr.Get() : gameObject();
  const Vec3 target = TargetFor(degrees);
  // The hook and the animation run before the shot is created, so they happen even when null is
  // returned.
  OnThrow();
  if (auto* animator = gameObject()->GetComponent<Animator>()) {
    animator->SetTrigger("fire");
  }
  GameObject* shot = world().Instantiate(ShotTemplate(), from->Position(), Quat{});
  if (!shot) {
    return nullptr;
  }
  TweenArgs args;
  args.speed = fireSpeed;
  world().tweens.MoveTo(*shot, target, args);
  return shot;
}
