/*
 * Destroys its own object on the tween's completion message, declining other messages.
 */
#include "session/OnComplete.h"

#include "engine/World.h"

bool OnComplete::OnMessage(std::string_view name) {
  if (name != "OnMoveComplete") {
    return false;
  }
  world().Destroy(gameObject());
  return true;
}
