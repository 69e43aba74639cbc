/*
 * Start computes the height / width ratio once and hands it to the virtual Fix, where the fixers
 * that act compare it with TALL_RATIO and change their object's local position or scale. The
 * movers that override Fix add log lines, then pass the ratio on to TallScreenMover.
 */
#include "shell/TallScreenFixers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "shell/UiRect.h"

namespace {

constexpr double TALL_RATIO = 2;

// Shortest text that reads back as the same number ("2", "1.78").
std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void LogScreenSize(const World& world) {
  Log::Info("screenWidth" + std::to_string(world.screenWidth));
  Log::Info("screenHeight" + std::to_string(world.screenHeight));
}

}  // namespace

double TallScreenFixer::ScreenRatio(int screenWidth, int screenHeight) {
  // Avoids dividing by zero; a ratio of 0 matches no threshold, so nothing moves.
  if (screenWidth <= 0) {
    return 0;
  }
  // nearbyint rounds half to even in the default rounding mode.
  return std::nearbyint(double(screenHeight) / double(screenWidth) * 100) / 100;
}

void TallScreenFixer::Start() {
  ratio = ScreenRatio(world().screenWidth, world().screenHeight);
  Fix(ratio);
}

void TallScreenMover::Fix(double r) {
  if (r >= TALL_RATIO) {
    gameObject()->SetLocalPosition(tallPosition_ / UI_UNITS_PER_WORLD_UNIT);
  }
}

void iPhonex::Fix(double r) {
  LogScreenSize(world());
  if (r >= TALL_RATIO) {
    Log::Info("IphoneX");
  }
  TallScreenMover::Fix(r);
}

void XFooter::Fix(double r) {
  LogScreenSize(world());
  if (r >= TALL_RATIO) {
    Log::Info("XFooter");
  }
  TallScreenMover::Fix(r);
}

void X_MenuBg::Fix(double r) {
  Log::Info("TileManHinh" + NumberText(r));
  const Vec3 s = gameObject()->LocalScale();
  if (r >= TALL_RATIO) {
    gameObject()->SetLocalScale({s.x - 0.1f, s.y + 0.2f, s.z});
  } else if (r == 1.33) {
    // An exact comparison works because the ratio is already rounded: 1024 / 768 = 1.3333 becomes
    // 133 / 100, the same double as 1.33.
    gameObject()->SetLocalScale({s.x + 0.2f, s.y + 0.2f, s.z});
  }
}
