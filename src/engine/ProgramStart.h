#pragma once

#include <chrono>

// When the program began: taken while its own code is set up, before main runs, so a measure
// from here includes everything the program does, loading its window module included.
std::chrono::steady_clock::time_point ProgramStart();
