#pragma once

#include "engine/World.h"

// The scenery of the boss levels, each a template a level record lists under "scenery" and
// placed where its template stands: walking beetles, drifting lily pads with a frog, a stone
// gate that rises and sinks, and a lookout that watches the boss.
void RegisterSceneryTemplates(TemplateRegistry& templates);
