#include "bosses/Boss1.h"

#include "bosses/HazardHold.h"
#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "shell/Sound.h"

void Boss1::TakeRecordSettings(BossSlot /*slot*/, const Attacks& record) {
  fireInterval = record.boss1_FireInterval;
  ballType = record.boss1_ballType;
}

void Boss1::Start() {
  world().StartRoutine(this, FireLoop());
}

namespace {

bool BoardIsCalm() {
  return GameState::IsNormal() && !HazardsHeld();
}

}  // namespace

Routine Boss1::FireLoop() {
  co_await Wait(fireInterval);
  while (true) {
    if (BoardIsCalm()) {
      Throw();
      co_await Wait(fireInterval);
    } else {
      // Looked at every frame: a 0.02 s wait would land on the second frame at 60 frames a
      // second, up to 0.033 s after the board calmed down.
      co_await NextFrame();
    }
  }
}

void Boss1::Throw() {
  if (auto* animator = gameObject()->GetComponent<Animator>()) {
    animator->SetTrigger("fire");
  }
  Sound::PlayIfPresent(Sound::Others::Boss1);
  world().StartRoutine(this, LaunchWhenCalm());
}

Routine Boss1::LaunchWhenCalm() {
  co_await Wait(THROW_DELAY);
  // A ball landing while a gap closes could take the head of the segment rolling back and
  // carry it away forward, so the roll-back would never end and the cannon never fire again;
  // the machine holds its ball until the board is calm, as the cannon holds its shots.
  while (!BoardIsCalm()) {
    co_await NextFrame();
  }
  Launch(Random::Range(MIN_ANGLE, MAX_ANGLE));
}

Sphere* Boss1::Launch(int degrees) {
  Sphere* ball = SphereController::Spawn(ballType);
  if (!ball) {
    return nullptr;
  }
  const GameObject* from = fireTr ? fireTr.Get() : gameObject();
  ball->gameObject()->SetPosition(from->Position());
  ball->status = Sphere::Status::Preparing;
  ball->flyingDirection = Quat::FromZ(float(degrees)).Rotate({0, -1, 0});
  ball->Fly();
  return ball;
}
