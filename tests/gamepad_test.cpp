// A game controller in the window: a virtual pad is plugged in while the game runs, its
// buttons and stick reach the game as keys, and pulling it out closes it and lets go of
// whatever it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ImageStore.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "platform/SdlApp.h"

namespace {

using Key = Input::Key;

// Every key the game knows, in order, for the record of what it saw.
constexpr Key KEYS[] = {Key::PageUp, Key::PageDown, Key::Home, Key::End,   Key::Space, Key::Left,
                        Key::Right,  Key::Up,       Key::Down, Key::Enter, Key::Tab};

// The window needs no screen: SDL's offscreen driver, for this process only.
class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen window never has the focus a pad's events otherwise wait for.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
};

TEST_F(Gamepad, APluggedPadPlaysThroughTheKeysAndLetsGoWhenPulledOut) {
  World world(1);
  ImageStore images;
  int device = -1;
  SDL_JoystickID id = -1;
  SDL_Joystick* pad = nullptr;  // the test's own handle, to press the pad's buttons
  bool openedWhilePlugged = false, closedWhenPulled = false;

  // One pad action every few frames once the pad is in.
  auto button = [&](SDL_GameControllerButton b, bool down) {
    return [&, b, down] { SDL_JoystickSetVirtualButton(pad, b, down); };
  };
  auto axis = [&](SDL_GameControllerAxis a, Sint16 value) {
    return [&, a, value] { SDL_JoystickSetVirtualAxis(pad, a, value); };
  };
  const std::vector<std::function<void()>> actions{
      button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
      button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
      button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true),
      button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false),
      button(SDL_CONTROLLER_BUTTON_A, true),
      button(SDL_CONTROLLER_BUTTON_A, false),
      button(SDL_CONTROLLER_BUTTON_X, true),
      button(SDL_CONTROLLER_BUTTON_X, false),
      button(SDL_CONTROLLER_BUTTON_START, true),
      button(SDL_CONTROLLER_BUTTON_START, false),
      button(SDL_CONTROLLER_BUTTON_B, true),
      button(SDL_CONTROLLER_BUTTON_B, false),
      // The stick past its dead zone holds the arrow it points along most: drifting up while
      // pushed sideways changes nothing, turning it upward trades the arrows.
      axis(SDL_CONTROLLER_AXIS_LEFTX, -32000),
      axis(SDL_CONTROLLER_AXIS_LEFTY, -20000),
      axis(SDL_CONTROLLER_AXIS_LEFTX, 3000),
      axis(SDL_CONTROLLER_AXIS_LEFTY, 32000),
      axis(SDL_CONTROLLER_AXIS_LEFTY, 0),
      // Held while the pad is pulled out.
      button(SDL_CONTROLLER_BUTTON_DPAD_UP, true),
      [&] {
        openedWhilePlugged = SDL_GameControllerFromInstanceID(id) != nullptr;
        SDL_JoystickClose(std::exchange(pad, nullptr));
        SDL_JoystickDetachVirtual(device);
      },
      [&] { closedWhenPulled = SDL_GameControllerFromInstanceID(id) == nullptr; },
  };
  constexpr int FIRST_ACTION_FRAME = 10, FRAMES_PER_ACTION = 4;

  std::string seen;  // "+left" for a press, "-left" for a release, "back"
  std::map<Key, bool> held;
  RunOptions run;
  run.maxFrames = FIRST_ACTION_FRAME + FRAMES_PER_ACTION * int(actions.size()) + 10;
  run.beforeStep = [&](World& w) {
    const std::int64_t frame = w.FrameCount() + 1;
    if (frame == 2) {
      // Plugged in while the game runs: the window learns of it from its events.
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      desc.name = "orbchain test pad";
      device = SDL_JoystickAttachVirtualEx(&desc);
      pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
      id = pad ? SDL_JoystickInstanceID(pad) : -1;
    }
    const std::int64_t since = frame - FIRST_ACTION_FRAME;
    if (pad && since >= 0 && since % FRAMES_PER_ACTION == 0) {
      actions[std::size_t(since / FRAMES_PER_ACTION)]();
    } else if (!pad && since == FRAMES_PER_ACTION * std::int64_t(actions.size() - 1)) {
      actions.back()();  // after the pull
    }
  };
  run.afterStep = [&](World& w) {
    for (const Key key : KEYS) {
      if (w.input.KeyPressed(key)) {
        seen += std::string(" +") + Input::KeyName(key);
      }
      if (held[key] && !w.input.KeyHeld(key)) {
        seen += std::string(" -") + Input::KeyName(key);
      }
      held[key] = w.input.KeyHeld(key);
    }
    if (w.input.BackPressed()) {
      seen += " back";
    }
    return true;
  };
  ASSERT_EQ(RunWindowed(world, images, run), 0) << SDL_GetError();
  ASSERT_GE(device, 0) << "no virtual pad: " << SDL_GetError();

  EXPECT_TRUE(openedWhilePlugged);
  EXPECT_TRUE(closedWhenPulled);
  EXPECT_EQ(seen,
            " +left -left +right -right +space +enter -space -enter +tab -tab back back"
            " +left -left +up -up +down -down +up -up");
}

}  // namespace
