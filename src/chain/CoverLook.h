#pragma once

#include <string>

#include "engine/Object.h"

// The sprite an ice or protective cover shows; it changes as the cover loses layers.
class CoverLook : public Component {
 public:
  std::string sprite;
};
