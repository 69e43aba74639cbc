/*
 * Picks a display, scales the wanted size down to it, then places the result there. With no
 * displays, or a wanted size that is not positive, `wanted` comes back unchanged.
 */
#include "platform/WindowFit.h"

#include <algorithm>
#include <cmath>

ScreenRect FitWindow(const std::vector<ScreenRect>& usable, ScreenRect wanted, bool placed) {
  if (usable.empty() || wanted.width <= 0 || wanted.height <= 0) {
    return wanted;
  }
  const ScreenRect* display = &usable.front();
  bool keepPlace = false;
  if (placed) {
    const int cx = wanted.x + wanted.width / 2, cy = wanted.y + wanted.height / 2;
    for (const ScreenRect& d : usable) {
      if (d.Contains(cx, cy)) {
        display = &d;
        keepPlace = true;
        break;
      }
    }
  }
  ScreenRect fitted = wanted;
  // One factor for both sides keeps the shape, and 1.0 stops enlarging: 1600x1200 on a 1280x720
  // display gives 0.6, so 960x720, centred at x offset 160.
  const double scale = std::min(
      {1.0, double(display->width) / wanted.width, double(display->height) / wanted.height});
  fitted.width = std::max(1, int(std::lround(wanted.width * scale)));
  fitted.height = std::max(1, int(std::lround(wanted.height * scale)));
  if (keepPlace) {
    fitted.x = std::clamp(wanted.x, display->x, display->x + display->width - fitted.width);
    fitted.y = std::clamp(wanted.y, display->y, display->y + display->height - fitted.height);
  } else {
    fitted.x = display->x + (display->width - fitted.width) / 2;
    fitted.y = display->y + (display->height - fitted.height) / 2;
  }
  return fitted;
}
