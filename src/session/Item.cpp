#include "session/Item.h"

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "engine/World.h"
#include "session/BallShooter.h"

namespace {

// A ball in a beginning contact that is no longer flying was ended during this very contact
// step: a ball that goes earlier loses its volume and sends no new contacts. When it is the
// cannon's latest shot, its own side met this item first and ended the flight there.
bool IsShotEndedThisStep(const Sphere& ball) {
  const bool ended =
      ball.status == Sphere::Status::Exploding || ball.status == Sphere::Status::Destroyed;
  const BallShooter* shooter = BallShooter::instance.Get();
  return ended && shooter && shooter->flyingBall == &ball;
}

}  // namespace

void Item::Start() {
  startTime_ = world().Time();
  Invoke("MyDestroy", LIFETIME, [this] { MyDestroy(); });
}

void Item::OnTriggerEnter(GameObject& other) {
  if (collected_ || other.tag != "Sphere") {
    return;
  }
  Sphere* ball = other.GetComponent<Sphere>();
  if (!ball) {
    return;
  }
  if (ball->status == Sphere::Status::Flying) {
    Collect(*ball, false);
  } else if (IsShotEndedThisStep(*ball)) {
    // Both sides of a contact hear of it, in the order the volumes were made; the pick-up
    // must not depend on that order.
    Collect(*ball, true);
  }
}

void Item::Collect(Sphere& shot, bool flightEnded) {
  if (flightEnded) {
    // The action ends the shot's flight once more; give it that flight back to end.
    GameState::BeginFlying();
  }
  flyingSphere.Reset(&shot);
  DoTask();
}

void Item::DoTask() {
  collected_ = true;
  world().Destroy(gameObject(), COLLECTED_LINGER);
  if (Sphere* shot = flyingSphere.Get()) {
    shot->MyDestroy();
  }
}

float Item::Age() const {
  return startTime_ < 0 ? 0 : world().Time() - startTime_;
}

void Item::MyDestroy() {
  world().Destroy(gameObject());
}
