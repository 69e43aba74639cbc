#pragma once

#include "chain/SphereKinds.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "session/BossRecordTaker.h"

class Sphere;

// The ball thrower: an indestructible machine that, every `fireInterval` seconds while the
// board is calm, throws a real ball of one kind into the chains. The thrown ball flies and
// lands as a shot from the cannon does.
class Boss1 : public Behaviour, public BossRecordTaker {
 public:
  // From the "fire" trigger to the ball leaving the machine.
  static constexpr float THROW_DELAY = 0.5f;
  // The throw leaves within this cone about straight down, in whole degrees [MIN, MAX).
  static constexpr int MIN_ANGLE = -60;
  static constexpr int MAX_ANGLE = 60;

  // Where balls leave; the machine itself when unset.
  Ref<GameObject> fireTr;
  SphereType ballType = SphereType::Hidden;
  float fireInterval = 8;

  // The record's boss1_ settings.
  void TakeRecordSettings(BossSlot slot, const Attacks& record) override;
  // The throw loop starts once the creator has written the settings.
  void Start() override;
  // Sets "fire" off and throws a ball THROW_DELAY later, or as soon after as the board is
  // calm.
  void Throw();
  // Creates the ball at `fireTr` and launches it `degrees` off straight down; null when the
  // ball kind has no template.
  Sphere* Launch(int degrees);

 private:
  Routine FireLoop();
  Routine LaunchWhenCalm();
};
