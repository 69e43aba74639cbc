#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/Input.h"
#include "platform/PadKeys.h"

namespace {

// What the pad queued since the last look, as "+left -left back".
struct Queue {
  Input& input;
  std::size_t seen = 0;
  std::string Since() {
    std::string out;
    const auto& queued = input.Queued();
    for (; seen < queued.size(); ++seen) {
      const Input::Event& e = queued[seen];
      out += out.empty() ? "" : " ";
      out += e.kind == Input::EventKind::Back ? std::string("back")
                                              : (e.kind == Input::EventKind::Key ? "+" : "-") +
                                                    std::string(Input::KeyName(e.key));
    }
    return out;
  }
};

// The D-pad and the stick hold an arrow each on its own: the arrow goes up when the last of
// them lets go, never while the other still holds it, and a stick resting near the middle
// sends nothing.
TEST(PadKeys, DPadAndStickHoldTheirArrowsApart) {
  Input input;
  PadKeys pad(input);
  Queue queue{input};
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(queue.Since(), "+left");
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 900);  // drift at rest
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -700);
  EXPECT_EQ(queue.Since(), "") << "a resting stick let go of the D-pad's arrow";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(queue.Since(), "");
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(queue.Since(), "") << "the stick still holds it";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);  // turned upward: sideways no more
  EXPECT_EQ(queue.Since(), "-left +up");
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(queue.Since(), "-up");
}

TEST(PadKeys, ButtonsPressTheirKeysAndALeavingPadLetsGoOfAll) {
  Input input;
  PadKeys pad(input);
  Queue queue{input};
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);  // a repeat presses nothing more
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(queue.Since(), "+space +enter -space -enter");
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  pad.Button(SDL_CONTROLLER_BUTTON_B, false);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  pad.Button(SDL_CONTROLLER_BUTTON_Y, true);  // not the game's
  EXPECT_EQ(queue.Since(), "back back");
  pad.Button(SDL_CONTROLLER_BUTTON_X, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(queue.Since(), "+tab +down");
  pad.ReleaseAll();
  EXPECT_EQ(queue.Since(), "-down -tab");
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);  // a new pad's stick starts from the middle
  EXPECT_EQ(queue.Since(), "");
}

}  // namespace
