#pragma once

#include <string_view>

#include "engine/Object.h"

// On a small object that flies along a tween path (a score spark): removes the object when the
// tween reports "OnMoveComplete".
class OnComplete : public Behaviour {
 public:
  bool OnMessage(std::string_view name) override;
};
