/*
 * Asks SDL for the user's data folder as a path.
 */
#include "platform/DataDir.h"

#include <SDL.h>

std::filesystem::path DefaultDataDir() {
  char* path = SDL_GetPrefPath("", "orbchain");
  if (!path) {
    return {};
  }
  std::filesystem::path result(path);
  // SDL allocated the string, so it is freed after the copy.
  SDL_free(path);
  return result;
}
