#pragma once

#include "engine/Canvas.h"
#include "engine/Object.h"

// Anything that shows on screen. The renderer draws every active drawable once a frame, world
// space first and interface space over it; within a space, farther objects (larger z) first,
// and on equal z in creation order.
class Drawable : public Component {
 public:
  enum class Space { World, Interface };
  Space space = Space::World;
  bool visible = true;
  // Added to the object's z when sorting (more negative is nearer the viewer).
  float sortOffset = 0;

  virtual void Draw(Canvas& canvas) = 0;
  // True while the drawable covers the whole view in opaque colour (a screen fully faded
  // out): nothing drawn before it shows.
  virtual bool CoversView() const { return false; }
};
