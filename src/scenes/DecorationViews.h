#pragma once

#include <string>

#include "engine/Drawable.h"
#include "engine/Object.h"

class CoverLook;

// The soft shadow under a ball; drawn behind every ball of its depth. Add it to the shadow
// template.
class ShadowView : public Drawable {
 public:
  ShadowView() { sortOffset = 0.5f; }
  void Draw(Canvas& canvas) override;
};

// An ice or protective cover, by the sprite its CoverLook names ("IceCover1" to
// "IceCover3", "ProtectCover1" to "ProtectCover3": the layers left). Add it to the cover
// templates.
class CoverView : public Drawable {
 public:
  void Draw(Canvas& canvas) override;

 private:
  Ref<CoverLook> look_;
  bool lookedUp_ = false;
  std::string parsedSprite_;  // the sprite name last read, to parse it once
  bool ice_ = true;
  int layers_ = 0;  // 0: no look
};
