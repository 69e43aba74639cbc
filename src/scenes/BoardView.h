#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Drawable.h"
#include "engine/Math.h"

// The board under the chains: a backdrop with every path of the level (from Paths) cut into
// it as a groove wider than a ball, and the end hole of each path ringed with warning glow.
// The visible board is painted once into one opaque image at the screen's resolution (again
// when the paths, the view or the window size change), then copied pixel for pixel each
// frame; only the hole's pulse is drawn live. The window keeps the image only as its texture:
// another canvas (a screenshot) has the pixels painted again. Add it to the board templates; `look`
// picks the pattern and its own colours. A SpriteDisplay on the same object naming one of the world
// backdrops (BackgroundChanger sets it by level) paints the pattern in that world's colours.
class BoardView : public Drawable {
 public:
  static constexpr int LOOKS = 3;
  static constexpr int BACKDROPS = 8;
  // Half-size of the painted area, world units: the design area with a little to spare.
  static constexpr float HALF_WIDTH = 6.0f;
  static constexpr float HALF_HEIGHT = 12.0f;
  // Half-width of the groove's floor; balls are 0.52 across.
  static constexpr float GROOVE_HALF_WIDTH = 0.36f;
  // The end hole's radius and how far its red glow reaches past the rim.
  static constexpr float HOLE_RADIUS = 0.48f;
  static constexpr float HOLE_GLOW = 0.75f;
  // Beyond this the board is painted coarser and scaled up (very large screens).
  static constexpr float MAX_PIXELS_PER_UNIT = 160;
  // Draws the size must stay the same before the board is painted anew.
  static constexpr int SETTLE_DRAWS = 6;

  explicit BoardView(int look = 0) : look(look) {}

  int look = 0;

  void Draw(Canvas& canvas) override;

  // The backdrops' sprite names, one per world in order.
  static std::vector<std::string> BackdropNames();
  // The backdrop the board shows now: its index in BackdropNames, or -1 for its own colours.
  int Backdrop() const;

 private:
  // Identifies the paths painted into the board.
  static std::uint64_t PathsKey();

  std::uint64_t shownKey_ = 0;    // the board drawn last
  std::uint64_t pendingKey_ = 0;  // the board wanted at the last draw
  int stableDraws_ = 0;           // draws in a row that wanted pendingKey_
};
