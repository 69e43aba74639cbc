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
  Color color = Color::Rgb(0x07090C);

  void Draw(Canvas& canvas) override;
};

// Half the height of the 1080 x 1920 design area that interface layouts are authored against,
// interface units.
inline constexpr float DESIGN_HALF_HEIGHT = 960;

// The top and bottom edges of the fitted design area, which the interface hangs from.
struct ScreenEdges {
  GameObject* top = nullptr;
  GameObject* bottom = nullptr;
};

// Adds a scene's screen fitting: the main and interface cameras fitted to the game's design
// range (1080 wide, 1920 to 2340 high), the cover with its four margin bars, the interface
// canvas sized to the fitted area with its two edges, and the scene's toast above the bottom
// edge. Call it from every scene builder.
ScreenEdges AddScreenFitting(World& world);

// Hangs an element placed in the 1080 x 1920 design area from a screen edge, so it keeps its
// distance to that edge on taller screens.
void HangFromEdge(GameObject& element, GameObject& edge);
