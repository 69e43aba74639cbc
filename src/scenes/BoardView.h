#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chain/Paths.h"
#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Roster.h"

// The board under the chains: a backdrop with every path of the level (from Paths) cut into
// it as a groove wider than a ball, and the end hole of each path ringed with warning glow.
// The visible board is painted once into one opaque image at the screen's resolution (again
// when the paths, the view or the window size change), then copied pixel for pixel each
// frame; only the hole's pulse is drawn live. The window keeps the image only as its texture:
// another canvas (a screenshot) has the pixels painted again. Add it to the board templates; `look`
// picks the pattern and its own colours. A SpriteDisplay on the same object naming one of the world
// backdrops (BackgroundChanger sets it by level) paints the pattern in that world's colours.
// A board about to be shown (the next level's) can be painted ahead, while no board is drawn.
class BoardView : public Drawable, public Roster<BoardView> {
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

  // What a board will show, known before it is made: its look, its backdrop (an index in
  // BackdropNames, or -1 for the look's own colours) and the way points of its level's paths.
  struct Plan {
    int look = 0;
    int backdrop = -1;
    std::array<std::vector<Vec3>, Paths::MAX_PATHS> waypoints;
    int pathCount = 0;
  };

  // How a board template paints: its look, and whether in its world's colours (the level's
  // backdrop) or its own.
  struct Style {
    int look = 0;
    bool worldColours = false;
  };

  explicit BoardView(int look = 0) : look(look) {}

  int look = 0;

  void Draw(Canvas& canvas) override;

  // The backdrops' sprite names, one per world in order.
  static std::vector<std::string> BackdropNames();
  // The backdrop the board shows now: its index in BackdropNames, or -1 for its own colours.
  int Backdrop() const;
  // The backdrop of a board in its world's colours in `level`.
  static int BackdropOfLevel(int level);

  // Paints the board of `plan` for `canvas` ahead of the first frame that draws it, on helper
  // threads (see Canvas::PrepareImage), in place of the board kept; only while no board view
  // draws. The board drawn later is the same, found by its view and window size, so a wrong
  // plan or another size is only painted in vain. A planned board is replaced by another plan
  // once that has been asked for SETTLE_DRAWS draws in a row (a window being resized).
  static void Prepare(Canvas& canvas, const World& world, const Plan& plan);

 private:
  std::uint64_t shownKey_ = 0;    // the board drawn last
  std::uint64_t pendingKey_ = 0;  // the board wanted at the last draw
  int stableDraws_ = 0;           // draws in a row that wanted pendingKey_
};
