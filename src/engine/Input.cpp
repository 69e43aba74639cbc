/*
 * Turns queued pointer and key events into the state of one frame and calls the handlers of the
 * targets they hit. BeginFrame clears the one-frame flags and then applies the events in order;
 * the held pointer, held keys and pressed target carry over between frames. HitTest chooses the
 * target for presses, clicks and hover questions, giving Contains a point in that target's own
 * space.
 */
#include "engine/Input.h"

#include <cmath>
#include <utility>

#include "engine/World.h"

bool PointerTarget::Contains(const Vec3& point) const {
  const GameObject* obj = gameObject();
  const Vec3 scale = obj->LossyScale();
  Vec3 center = obj->Position() + offset;
  if (interface) {
    // A centre at x = 1.5 is compared at 150. The radius and half size are not multiplied, so they
    // must be given in interface units.
    center = center * 100;
  }
  const Vec3 d = point - center;
  if (shape == Shape::Circle) {
    // Only the x scale counts: radius 0.5 under scale (2, 3) is a circle of radius 1.
    const float r = radius * std::fabs(scale.x);
    return d.x * d.x + d.y * d.y <= r * r;
  }
  // A mirrored object has a negative scale; without fabs its box could never be hit.
  return std::fabs(d.x) <= halfSize.x * std::fabs(scale.x) &&
         std::fabs(d.y) <= halfSize.y * std::fabs(scale.y);
}

namespace {

// The topmost target under the pointer: interface over world, then nearest the viewer, then
// the latest created.
PointerTarget* HitTest(World& world, const Vec3& screen, bool interfaceOnly) {
  const Vec3 worldPoint = world.ScreenToWorld(screen);
  const Vec3 uiPoint = world.ScreenToInterface(screen);
  PointerTarget* best = nullptr;
  for (PointerTarget* t : PointerTarget::InWorld(world)) {
    if (!t->enabled || (interfaceOnly && !t->interface)) {
      continue;
    }
    if (!t->Contains(t->interface ? uiPoint : worldPoint)) {
      continue;
    }
    // Interface beats world whatever the z. Between two of a kind the smaller z wins, and <= lets
    // the later one take a tie.
    if (!best || (t->interface && !best->interface) ||
        (t->interface == best->interface &&
         t->gameObject()->Position().z <= best->gameObject()->Position().z)) {
      best = t;
    }
  }
  return best;
}

void CallAll(const std::vector<std::function<void()>>& handlers) {
  // Copy: a handler may change the list.
  const auto copy = handlers;
  for (const auto& h : copy) {
    if (h) {
      h();
    }
  }
}

}  // namespace

void Input::BeginFrame(World& world) {
  pressed_ = released_ = back_ = backTaken_ = moved_ = secondaryClicked_ = false;
  wheel_ = 0;
  keys_.clear();
  const Vec3 before = pointer_;
  std::vector<Event> events;
  // Emptied before the loop, so an event queued by a handler waits for the next frame.
  events.swap(queued_);
  for (const Event& e : events) {
    switch (e.kind) {
      case EventKind::PointerDown: {
        pointer_ = {e.x, e.y, 0};
        held_ = true;
        pressed_ = true;
        PointerTarget* target = HitTest(world, pointer_, false);
        // Set before onDown runs, and set to null on a miss, so a release cannot reach the target
        // of an earlier press.
        pressedTarget_.Reset(target ? target->gameObject() : nullptr);
        if (target) {
          CallAll(target->onDown);
        }
        break;
      }
      case EventKind::PointerMove:
        pointer_ = {e.x, e.y, 0};
        break;
      case EventKind::PointerUp: {
        pointer_ = {e.x, e.y, 0};
        held_ = false;
        released_ = true;
        // The release goes to the pressed object wherever the pointer is now. The press may be
        // frames old, so the target is looked up again.
        if (GameObject* obj = pressedTarget_.Get()) {
          if (auto* target = obj->GetComponent<PointerTarget>()) {
            CallAll(target->onUp);
            // Dragging off the target, or another target now on top of it, gives onUp without
            // onClick.
            if (HitTest(world, pointer_, false) == target) {
              CallAll(target->onClick);
            }
          }
        }
        pressedTarget_.Reset();
        break;
      }
      case EventKind::SecondaryClick:
        secondaryClicked_ = true;
        break;
      case EventKind::Back:
        back_ = true;
        break;
      case EventKind::Key:
        keys_.insert(e.key);
        // A press and release within one frame still reads as pressed, but no longer as held.
        heldKeys_.insert(e.key);
        break;
      case EventKind::KeyUp:
        heldKeys_.erase(e.key);
        break;
      case EventKind::Wheel:
        wheel_ += e.y;
        break;
    }
  }
  // Compares only the ends of the frame: going from 10 to 20 and back to 10 is no movement.
  moved_ = pointer_.x != before.x || pointer_.y != before.y;
  world_ = &world;
}

namespace {

constexpr std::pair<Input::Key, const char*> KEY_NAMES[] = {
    {Input::Key::PageUp, "pageup"}, {Input::Key::PageDown, "pagedown"},
    {Input::Key::Home, "home"},     {Input::Key::End, "end"},
    {Input::Key::Space, "space"},   {Input::Key::Left, "left"},
    {Input::Key::Right, "right"},   {Input::Key::Up, "up"},
    {Input::Key::Down, "down"},     {Input::Key::Enter, "enter"},
    {Input::Key::Tab, "tab"},
};

}  // namespace

const char* Input::KeyName(Key key) {
  for (const auto& [k, name] : KEY_NAMES) {
    if (k == key) {
      return name;
    }
  }
  return "?";
}

std::optional<Input::Key> Input::KeyNamed(std::string_view name) {
  for (const auto& [k, keyName] : KEY_NAMES) {
    if (name == keyName) {
      return k;
    }
  }
  return std::nullopt;
}

bool Input::TakeBackPress() {
  if (!back_ || backTaken_) {
    return false;
  }
  // back_ stays set, so BackPressed still reports a press that was taken.
  backTaken_ = true;
  return true;
}

PointerTarget* Input::TargetAt(World& world, const Vec3& screen) {
  return HitTest(world, screen, false);
}

bool Input::PointerOverInterface() const {
  if (!world_) {
    return false;
  }
  if (overInterfaceFrame_ != world_->FrameCount()) {
    overInterfaceFrame_ = world_->FrameCount();
    overInterface_ = HitTest(*world_, pointer_, true) != nullptr;
  }
  return overInterface_;
}
