#pragma once

#include "engine/Drawable.h"
#include "engine/Object.h"
#include "engine/World.h"

class HouseAdScreen;

// The house ads' looks: the game's own promotions (the boosters, the bosses ahead, the colour
// symbols), as a banner strip, a full-screen interstitial, a rewarded video and the page a
// banner opens.
void RegisterAdTemplates(TemplateRegistry& templates);

// The page of a full-screen house ad: backdrop, the promotion's card, the countdown.
class HouseAdPageLook : public Drawable {
 public:
  HouseAdPageLook();
  void Draw(Canvas& canvas) override;
};

// The banner's strip: the promotion in one line.
class HouseAdBannerLook : public Drawable {
 public:
  HouseAdBannerLook();
  float width = 1080, height = 110;
  void Draw(Canvas& canvas) override;
};

// Keeps the banner's strip at the bottom of the screen, clear of the play screen's footer
// buttons and the cannon: on the play screen it stands on the footer, across the screen when
// there is room under the cannon, else beside the cannon on the wider side; with no room at
// all it stays off the screen.
class HouseAdBannerPlacement : public Behaviour {
 public:
  static constexpr float FULL_HEIGHT = 110;
  static constexpr float LEAST_WIDTH = 400;
  static constexpr float CANNON_MARGIN = 10;

  void LateUpdate() override;
  // The strip's centre x, bottom and size in interface units; a width of 0: no room.
  struct Place {
    float x = 0, bottom = 0, width = 0, height = FULL_HEIGHT;
  };
  Place Find() const;
};

// Greys a rewarded-video button out while no video has loaded.
class VideoReadyLook : public Behaviour {
 public:
  void LateUpdate() override;
};
