#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Roster.h"

class World;
class PointerTarget;

// Pointer (mouse and touch as one) and key state of the current frame. Back ends and scripts
// queue events; the world applies them at the start of a frame, before any Update, so a press
// on an object is seen first.
class Input {
 public:
  enum class EventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    SecondaryClick,
    Back,
    Key,
    KeyUp,
    Wheel
  };
  // The keys the game reacts to besides the back key; the platform maps its own codes to these.
  enum class Key { PageUp, PageDown, Home, End, Space, Left, Right, Up, Down, Enter, Tab };
  // Each key's name in scripts and replays ("pageup", "space", "left", ...), and back.
  static const char* KeyName(Key key);
  static std::optional<Key> KeyNamed(std::string_view name);
  struct Event {
    EventKind kind;
    float x = 0, y = 0;  // screen pixels for pointer events; y is the notches of a Wheel event
    Key key = Key::PageUp;
  };

  void Queue(const Event& e) { queued_.push_back(e); }
  // What the next frame will apply, in order (a recorder reads it before the frame).
  const std::vector<Event>& Queued() const { return queued_; }
  void PointerDown(float x, float y) { Queue({EventKind::PointerDown, x, y}); }
  void PointerMove(float x, float y) { Queue({EventKind::PointerMove, x, y}); }
  void PointerUp(float x, float y) { Queue({EventKind::PointerUp, x, y}); }
  // The mouse's other button: a command of its own that neither holds nor moves the pointer.
  void SecondaryClick() { Queue({EventKind::SecondaryClick}); }
  void BackKey() { Queue({EventKind::Back}); }
  // A key goes down; it stays held until its release.
  void KeyPress(Key key) { Queue({EventKind::Key, 0, 0, key}); }
  void KeyRelease(Key key) { Queue({EventKind::KeyUp, 0, 0, key}); }
  // Mouse wheel notches: positive away from the user (the view goes up).
  void Wheel(float notches) { Queue({EventKind::Wheel, 0, notches}); }

  // State of this frame.
  bool PointerHeld() const { return held_; }
  bool PointerPressedThisFrame() const { return pressed_; }
  bool PointerReleasedThisFrame() const { return released_; }
  Vec3 PointerScreen() const { return pointer_; }
  // The pointer went somewhere new this frame (a mouse hovering, a finger dragging).
  bool PointerMovedThisFrame() const { return moved_; }
  bool SecondaryClickedThisFrame() const { return secondaryClicked_; }
  bool BackPressed() const { return back_; }
  // One press of the back key has one taker: true for the first to ask in the frame of the
  // press, false for everyone after. Lets an open dialog keep the press from the scene.
  bool TakeBackPress();
  // Went down this frame.
  bool KeyPressed(Key key) const { return keys_.count(key) > 0; }
  // Down now, whether pressed this frame or before.
  bool KeyHeld(Key key) const { return heldKeys_.count(key) > 0; }
  float WheelNotches() const { return wheel_; }

  // Whether the pointer is over an active interface element (a pointer target marked as
  // interface). Used to keep a press on a button from also firing the cannon.
  // Asked only while the pointer is held in practice, so it is found on the first question of a
  // frame rather than by a scan of every object each frame.
  bool PointerOverInterface() const;
  // The target a press at this screen point would reach, if any.
  static PointerTarget* TargetAt(World& world, const Vec3& screen);

 private:
  friend class World;
  // Applies the queued events; pointer press and release reach their targets here.
  void BeginFrame(World& world);

  std::vector<Event> queued_;
  bool held_ = false, pressed_ = false, released_ = false, back_ = false, backTaken_ = false;
  bool moved_ = false, secondaryClicked_ = false;
  World* world_ = nullptr;
  mutable std::int64_t overInterfaceFrame_ = -1;
  mutable bool overInterface_ = false;
  Vec3 pointer_;
  float wheel_ = 0;
  std::set<Key> keys_, heldKeys_;
  Ref<GameObject> pressedTarget_;
};

// Makes an object react to the pointer: a circle or box in world units around it, or in
// interface units when `interface` is set. The topmost target under a press (nearest the
// viewer, then latest created) gets onDown; the same target gets onUp on release, and onClick
// when the release is still over it.
class PointerTarget : public Behaviour, public Roster<PointerTarget> {
 public:
  enum class Shape { Circle, Box };
  Shape shape = Shape::Circle;
  float radius = 0.5f;
  Vec3 halfSize{0.5f, 0.5f, 0};
  Vec3 offset;
  // An on-screen control: counts for Input::PointerOverInterface and is hit in interface
  // units (100 per world unit) relative to the interface camera.
  bool interface = false;

  std::vector<std::function<void()>> onDown, onUp, onClick;

  bool Contains(const Vec3& point) const;
};
