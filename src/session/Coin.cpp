/*
 * Destroys its object on "OnMoveComplete"; for other messages it returns false.
 */
#include "session/Coin.h"

#include "engine/World.h"

bool Coin::OnMessage(std::string_view name) {
  if (name != "OnMoveComplete") {
    return false;
  }
  world().Destroy(gameObject());
  return true;
}
