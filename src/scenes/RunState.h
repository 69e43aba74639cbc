#pragma once

// The class-wide state a run of the game builds up while it plays (the game-state stack, the
// weighted colour draw, the hazard-hit count, the chain-wide effects' timers, the flower shots'
// arming, the end dialog's ad count, the colour symbols) goes back to its start-of-run values,
// so each level a tool plays in one process plays as it would in a run of its own.
void ResetRunState();
