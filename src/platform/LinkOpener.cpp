/*
 * Hands a link to SDL and passes back its error text.
 */
#include "platform/LinkOpener.h"

#include <SDL.h>

bool OpenWebLink(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}
