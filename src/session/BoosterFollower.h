#pragma once

#include <string>
#include <vector>

#include "chain/SessionLinks.h"
#include "engine/Object.h"

class SpriteDisplay;

// A marker riding on a chain ball that carries a booster (or keeps changing colour): it stays
// on the ball and goes when the ball goes.
class BoosterFollower : public Behaviour, public BoosterFollowerLink {
 public:
  // The sprite of each booster kind, by the kind's value; empty for a marker with a fixed look.
  std::vector<std::string> sprite;
  // Shows the kind's sprite: the display on the marker's own object unless set.
  Ref<SpriteDisplay> image;
  // The ball followed.
  Ref<GameObject> target;

  void Init(GameObject& targetBall, BallBoosterType ballBoosterType) override;
  // After every ball has moved this frame.
  void LateUpdate() override;
};
