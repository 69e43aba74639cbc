#pragma once

#include "engine/World.h"

// The game's effect templates, all particle effects made in code:
//   "SphereExplosion"   a ball pops (tint it with the ball's colour)
//   "BombExplosion"     a bomb shot lands: fire, smoke and a shock wave
//   "HiddenExplosion"   a hidden ball shows its colour
//   "ColorExplosion"    a colour shot paints, or a shot breaks an obstacle
//   "LongSameExplosion" a group of more than three: a big golden burst
//   "SmokeHole"         the warning at the end hole while a chain is near (repeats)
//   "BreakIce0".."2", "BreakProtect0".."2"  a cover loses a layer (numbered by layers left)
void RegisterEffectTemplates(TemplateRegistry& templates);
