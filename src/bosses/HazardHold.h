#pragma once

#include "chain/GameState.h"
#include "session/MainController.h"

// The hazards of a boss level hold their fire while a covering dialog pauses the chains and
// once the level is decided: a ball thrown or a ball iced under the pause dialog, or after the
// win, would change a board the player cannot answer.
inline bool HazardsHeld() {
  const MainController* session = MainController::instance.Get();
  return GameState::pauseGame || (session && !session->IsPlaying());
}
