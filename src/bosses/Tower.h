#pragma once

#include <string>

#include "engine/Object.h"

// A tower that throws a shot along its muzzle (from `fireTr` toward `directionPoint`), turned
// by a random whole angle, on a fixed beat. The shot is tweened to ten units from the world's
// origin along that line; what it does to the balls it crosses belongs to its template's tag.
class Tower : public Behaviour {
 public:
  // How far from the world's origin a shot is sent.
  static constexpr float REACH = 10;

  // Where shots leave; the tower itself when unset.
  Ref<GameObject> fireTr;
  // A point along the muzzle; straight up from `fireTr` when unset.
  Ref<GameObject> directionPoint;
  float fireSpeed = 4;

  // The beat starts once the creator has written the settings.
  void Start() override;
  // One shot turned `degrees` off the muzzle's line; null when the template is missing.
  GameObject* Throw(int degrees);
  // Where a shot thrown `degrees` off the muzzle's line is sent.
  Vec3 TargetFor(int degrees) const;

 protected:
  // Seconds between throws, the first one included.
  virtual float Period() const = 0;
  // The drawn angle's range in whole degrees, [min, maxExclusive).
  virtual int MinAngle() const = 0;
  virtual int MaxAngle() const = 0;
  virtual std::string ShotTemplate() const = 0;
  virtual void OnThrow() {}

 private:
  void ThrowOnBeat();
};
