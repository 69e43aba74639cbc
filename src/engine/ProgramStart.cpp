/*
 * Captures a steady-clock time during static initialization and returns it unchanged.
 */
#include "engine/ProgramStart.h"

namespace {

const std::chrono::steady_clock::time_point PROGRAM_START = std::chrono::steady_clock::now();

}  // namespace

std::chrono::steady_clock::time_point ProgramStart() {
  return PROGRAM_START;
}
