#pragma once

#include <vector>

// A rectangle on the desktop, in screen points.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool operator==(const ScreenRect&) const = default;
};

// Where a window of `wanted` size opens: on the display under the centre of `wanted` when it is
// `placed` (a remembered position) and that display still exists, else centred on the first
// display of `usable` (each display's area free of panels, the primary first). A window larger
// than its display shrinks to fit, keeping its shape; a remembered position is moved just enough
// for the whole window to be on that display.
ScreenRect FitWindow(const std::vector<ScreenRect>& usable, ScreenRect wanted, bool placed);
