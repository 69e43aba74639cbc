#pragma once

#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

class World;

// One margin bar of the screen fitting, drawn in interface space from its UiRect: it lies
// against the fitted design area on its side and reaches outward by the rect's width (side
// bars) or height (bars above and below), so it covers whatever the screen shows beyond.
class CoverBarView : public Drawable {
 public:
  enum class Side { Left, Right, Above, Below };

  explicit CoverBarView(Side side);

  Side side;
  Color colour = Color::Rgb(0x07090C);

  void Draw(Canvas& canvas) override;
};

// Adds a scene's screen fitting: the main and interface cameras fitted to the game's design
// range (1080 wide, 1920 to 2340 high) and the cover with its four margin bars. Call it from
// every scene builder.
void AddScreenFitting(World& world);
