#include <gtest/gtest.h>

#include "platform/WindowFit.h"

namespace {

struct FitCase {
  const char* name;
  ScreenRect wanted;
  bool placed;
  ScreenRect expected;
};

class WindowFits : public testing::TestWithParam<FitCase> {};

// A laptop panel with a top bar as the primary display, and a tall monitor to its right.
const std::vector<ScreenRect> DISPLAYS{{0, 32, 1366, 736}, {1366, 0, 1080, 1920}};

TEST_P(WindowFits, OnItsDisplay) {
  EXPECT_EQ(FitWindow(DISPLAYS, GetParam().wanted, GetParam().placed), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowFits,
    testing::Values(
        // A new portrait window is taller than the laptop: it shrinks to the free height, keeps
        // its shape and is centred.
        FitCase{"NewTooTall", {0, 0, 540, 960}, false, {476, 32, 414, 736}},
        FitCase{"NewFits", {0, 0, 400, 600}, false, {483, 100, 400, 600}},
        // Remembered on the tall monitor: it opens there, where it was.
        FitCase{"RememberedOnSecond", {1500, 200, 540, 960}, true, {1500, 200, 540, 960}},
        // Remembered half off the monitor's bottom: moved up just enough.
        FitCase{"RememberedHalfOff", {1400, 1300, 540, 960}, true, {1400, 960, 540, 960}},
        // Remembered on a monitor that is gone: centred on the primary display.
        FitCase{"DisplayGone", {3000, 200, 300, 500}, true, {533, 150, 300, 500}}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

}  // namespace
