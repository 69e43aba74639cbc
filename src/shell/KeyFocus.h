#pragma once

#include "engine/Drawable.h"
#include "engine/Input.h"
#include "engine/Object.h"

// Walks the on-screen controls by keyboard: an arrow moves the focus to the nearest control in
// its direction (the first arrow focuses the first control, on the map the level to play
// next), Enter presses the focused one with a tap at its centre, through the same path as a
// pointer. Only controls a tap would reach count, so a dialog's buttons are walked and the
// scene's behind it are not; the map's level buttons beyond the screen count too, and the map
// scrolls the focused one into view.
class KeyFocus : public Behaviour {
 public:
  // While playing the arrows steer the cannon: there the focus walks only open dialogs.
  bool onlyInDialogs = false;

  void Update() override;

  // The focused control, none before the first arrow, after a pointer press or once it left.
  PointerTarget* Focused() const { return focused_.Get(); }

 private:
  static void BringIntoView(const PointerTarget& target);

  Ref<PointerTarget> focused_;
};

// The ring around the focused control, in interface space.
class FocusRingView : public Drawable {
 public:
  FocusRingView() { space = Space::Interface; }
  Ref<KeyFocus> focus;
  void Draw(Canvas& canvas) override;
};

// Adds the scene's keyboard focus and its ring.
KeyFocus& AddKeyFocus(World& world, bool onlyInDialogs);
