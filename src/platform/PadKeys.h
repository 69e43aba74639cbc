#pragma once

#include <map>

#include "engine/Input.h"

// A game pad plays through the keyboard's keys: the D-pad and the left stick as arrows, A as
// Space and Enter (fire in play, confirm in menus), X as Tab, Start and B as the back key.
// The D-pad and the stick hold their arrows each on its own: an arrow goes up only when
// neither holds it, so a resting stick never lets go of a held D-pad.
class PadKeys {
 public:
  explicit PadKeys(Input& input) : input_(input) {}
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  // SDL's game controller button and axis numbers.
  void Button(int button, bool down);
  void Axis(int axis, int value);
  // The pad went away: whatever it held goes up.
  void ReleaseAll();

 private:
  enum Holder : unsigned { BUTTONS = 1, STICK = 2 };
  // Queues only changes, so a stick that wobbles past the dead zone presses once.
  void Hold(Input::Key key, Holder holder, bool down);

  Input& input_;
  std::map<Input::Key, unsigned> held_;  // key -> the holders keeping it down
  int stickX_ = 0, stickY_ = 0;          // the left stick's last position
};
