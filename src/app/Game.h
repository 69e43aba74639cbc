#pragma once

#include "app/Options.h"

// Builds the world the options ask for, runs it (windowed or headless) and writes what was
// asked for at the end. Returns the process exit status.
int RunGame(const Options& options);
