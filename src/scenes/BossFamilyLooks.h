#pragma once

#include "engine/Drawable.h"
#include "engine/Object.h"

class FamilyBoss;
struct CreaturePose;

// The creature of a fixed boss kind, each drawn in its own shapes: the tiki mask of Boss1plus,
// the hooded sorcerer of Boss2, the lava golem of Boss4, the bone witch of Boss5, the ice yeti
// of Boss6, the dragon of Boss7, the fire crab of Boss8 and the storm engine of Boss10. It
// throws with the hand its fire animation names, flinches on its hit animation, swirls on the
// teleport's "bien" and bursts when beaten.
class FamilyBossView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;

 private:
  // Which hand the current fire animation throws with: 1 right, -1 left, 0 none.
  int ThrowingHand() const;

  Ref<FamilyBoss> boss_;
  bool lookedUp_ = false;
  float deathTime_ = -1;  // game time the boss was beaten
};

// The protection ring: a shield of turning hexagon plates around its boss while it is shown.
class ProtectRingView : public Drawable {
 public:
  ProtectRingView() { sortOffset = -0.3f; }
  float radius = 1.1f;
  void Draw(Canvas& canvas) override;
};
