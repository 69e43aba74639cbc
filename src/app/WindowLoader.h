#pragma once

#include <string>

struct WindowModule;

// Loads the window module (SDL's window, drawing, sound and screenshots) the first time a run
// needs it, from beside the program or from the installed library folder. Null with a message
// naming what is missing or wrong when it cannot; later calls give the same answer.
const WindowModule* LoadWindowModule(std::string& error);
