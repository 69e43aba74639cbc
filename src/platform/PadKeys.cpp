/*
 * Turns game pad events into key presses and releases on Input. Button and Axis work out which
 * keys are meant, and Hold records in `held_` who keeps a key down, telling Input only when the
 * first holder arrives or the last one leaves.
 */
#include "platform/PadKeys.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

void PadKeys::Button(int button, bool down) {
  using Key = Input::Key;
  std::vector<Key> keys;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      keys = {Key::Left};
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      keys = {Key::Right};
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      keys = {Key::Up};
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      keys = {Key::Down};
      break;
    case SDL_CONTROLLER_BUTTON_A:
      keys = {Key::Space, Key::Enter};
      break;
    case SDL_CONTROLLER_BUTTON_X:
      keys = {Key::Tab};
      break;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_B:
      // The back key is a single event with no held state, so the button's release is ignored.
      if (down) {
        input_.BackKey();
      }
      return;
    default:
      return;
  }
  for (const Key key : keys) {
    Hold(key, BUTTONS, down);
  }
}

// The left stick past a dead zone holds the arrow it points along most: a push sideways
// that drifts up or down keeps turning the cannon and neither fires nor swaps.
void PadKeys::Axis(int axis, int value) {
  constexpr int DEAD_ZONE = 12000;
  using Key = Input::Key;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    stickX_ = value;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    stickY_ = value;  // grows downward
  } else {
    return;
  }
  // A tie counts as sideways. At (-20000, 15000) only Left is held; the other three calls let go
  // of arrows the stick held before.
  const bool sideways = std::abs(stickX_) >= std::abs(stickY_);
  Hold(Key::Left, STICK, sideways && stickX_ < -DEAD_ZONE);
  Hold(Key::Right, STICK, sideways && stickX_ > DEAD_ZONE);
  Hold(Key::Up, STICK, !sideways && stickY_ < -DEAD_ZONE);
  Hold(Key::Down, STICK, !sideways && stickY_ > DEAD_ZONE);
}

void PadKeys::ReleaseAll() {
  stickX_ = stickY_ = 0;
  // Releases go straight to Input, since Hold would erase entries from the map during this loop.
  for (const auto& [key, holders] : held_) {
    input_.KeyRelease(key);
  }
  held_.clear();
}

void PadKeys::Hold(Input::Key key, Holder holder, bool down) {
  unsigned& holders = held_[key];
  const bool wasDown = holders != 0;
  // With both holders the value is 3; when the stick lets go, 3 & ~2 leaves 1 and the key stays
  // down.
  holders = down ? holders | holder : holders & ~unsigned(holder);
  if (holders != 0 && !wasDown) {
    input_.KeyPress(key);
  } else if (holders == 0 && wasDown) {
    input_.KeyRelease(key);
  }
  // Dropping unheld keys means ReleaseAll finds only keys that are down.
  if (holders == 0) {
    held_.erase(key);
  }
}
