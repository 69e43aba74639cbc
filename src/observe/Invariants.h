#pragma once

#include <string>

#include "engine/World.h"

// Rules of the play session that hold whatever the player does. Each check returns an empty
// string when its rule holds, else one line on what differs. The soak tool runs them while the
// built-in player plays; tests use them on scenarios.

// The colour registry counts exactly the ordinary colours on the paths, a hidden ball by the
// colour it hides.
std::string CheckColorRegistry();
// Every ball of the world stands at a finite position, and every chain ball rolls at a finite,
// non-negative speed (a chain rolls back by its direction, never by its speed's sign).
std::string CheckBalls(const World& world);
// No transition is under way: the game-state stack is one Normal entry.
std::string CheckStateSettled();
