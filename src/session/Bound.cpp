/*
 * Destroys a flying ball that leaves the volume and ends the flight; others are ignored.
 */
#include "session/Bound.h"

#include "chain/GameState.h"
#include "chain/Sphere.h"

void Bound::OnTriggerExit(GameObject& other) {
  Sphere* ball = other.GetComponent<Sphere>();
  if (!ball || ball->status != Sphere::Status::Flying) {
    return;
  }
  ball->MyDestroy();
  GameState::EndFlying();
}
