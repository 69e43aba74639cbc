#pragma once

#include <string>

#include "engine/Object.h"

// Which sprite an image on the board shows, by name (empty: none); the look beside it draws
// it.
class SpriteDisplay : public Component {
 public:
  std::string sprite;
};
