#pragma once

#include <string_view>

#include "engine/Object.h"

// On a coin that flies along a tween path: removes the coin when the tween reports
// "OnMoveComplete".
class Coin : public Behaviour {
 public:
  bool OnMessage(std::string_view name) override;
};
