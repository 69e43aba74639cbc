#include "shell/KeyFocus.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/World.h"
#include "shell/ControlNames.h"
#include "shell/DialogController.h"
#include "shell/UiRect.h"

namespace {

// Drawn above every other interface element.
constexpr float RING_Z = -900;
constexpr float RING_MARGIN = 14;    // interface units around the control
constexpr float RING_THICKNESS = 8;  // interface units
constexpr float SIDEWAYS_COST = 2;   // a control off to the side counts as this much farther

// The controls a tap at their centre would press now.
std::vector<Control> Reachable(World& world) {
  std::vector<Control> reachable;
  for (Control& control : VisibleControls(world)) {
    const Vec3 at = world.InterfaceToScreen(control.center * UI_UNITS_PER_WORLD_UNIT);
    if (control.enabled && Input::TargetAt(world, at) == control.target.Get()) {
      reachable.push_back(std::move(control));
    }
  }
  return reachable;
}

std::optional<Vec3> ArrowDirection(const Input& input) {
  using Key = Input::Key;
  if (input.KeyPressed(Key::Left)) {
    return Vec3{-1, 0, 0};
  }
  if (input.KeyPressed(Key::Right)) {
    return Vec3{1, 0, 0};
  }
  if (input.KeyPressed(Key::Up)) {
    return Vec3{0, 1, 0};
  }
  if (input.KeyPressed(Key::Down)) {
    return Vec3{0, -1, 0};
  }
  return std::nullopt;
}

// The control nearest `from` in `direction`, if any lies that way.
const Control* NearestToward(const std::vector<Control>& controls, const Control& from,
                             const Vec3& direction) {
  const Control* best = nullptr;
  float bestCost = 0;
  for (const Control& c : controls) {
    const Vec3 d = c.center - from.center;
    const float along = d.x * direction.x + d.y * direction.y;
    if (c.target.Get() == from.target.Get() || along <= 1e-3f) {
      continue;
    }
    const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
    const float cost = along + SIDEWAYS_COST * sideways;
    if (!best || cost < bestCost) {
      best = &c;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace

void KeyFocus::Update() {
  World& w = world();
  Input& input = w.input;
  if (input.PointerPressedThisFrame() ||
      (onlyInDialogs && !DialogController::IsAnyDialogShowing())) {
    focused_.Reset();  // a pointer is in use, or the arrows are the cannon's
    return;
  }
  const std::optional<Vec3> direction = ArrowDirection(input);
  const bool enter = input.KeyPressed(Input::Key::Enter);
  if (!direction && !enter) {
    if (focused_) {
      // Drop a focus that left the screen or went behind a dialog.
      bool reachable = false;
      for (const Control& c : Reachable(w)) {
        reachable = reachable || c.target.Get() == focused_.Get();
      }
      if (!reachable) {
        focused_.Reset();
      }
    }
    return;
  }
  const std::vector<Control> controls = Reachable(w);
  const Control* current = nullptr;
  for (const Control& c : controls) {
    current = c.target.Get() == focused_.Get() ? &c : current;
  }
  if (direction) {
    if (!current) {
      focused_.Reset(controls.empty() ? nullptr : controls.front().target.Get());
    } else if (const Control* next = NearestToward(controls, *current, *direction)) {
      focused_.Reset(next->target.Get());
    }
    return;
  }
  if (current) {
    const Vec3 at = w.InterfaceToScreen(current->center * UI_UNITS_PER_WORLD_UNIT);
    input.PointerDown(at.x, at.y);
    input.PointerUp(at.x, at.y);
  }
}

void FocusRingView::Draw(Canvas& canvas) {
  const KeyFocus* keys = focus.Get();
  const PointerTarget* target = keys ? keys->Focused() : nullptr;
  if (!target) {
    return;
  }
  const GameObject& obj = *target->gameObject();
  const Vec3 c = (obj.Position() + target->offset) * UI_UNITS_PER_WORLD_UNIT;
  const Vec3 scale = obj.LossyScale();
  const bool box = target->shape == PointerTarget::Shape::Box;
  const float hx =
      (box ? target->halfSize.x * std::fabs(scale.x) : target->radius * std::fabs(scale.x)) +
      RING_MARGIN;
  const float hy =
      (box ? target->halfSize.y * std::fabs(scale.y) : target->radius * std::fabs(scale.x)) +
      RING_MARGIN;
  const std::vector<Vec3> ring{{c.x - hx, c.y - hy},
                               {c.x + hx, c.y - hy},
                               {c.x + hx, c.y + hy},
                               {c.x - hx, c.y + hy},
                               {c.x - hx, c.y - hy}};
  canvas.DrawPolyline(ring, RING_THICKNESS, Color::Rgb(0xFFD54A));
}

KeyFocus& AddKeyFocus(World& world, bool onlyInDialogs) {
  GameObject* obj = world.CreateObject("Key Focus");
  obj->SetPosition({0, 0, RING_Z});
  auto* focus = obj->AddComponent<KeyFocus>();
  focus->onlyInDialogs = onlyInDialogs;
  obj->AddComponent<FocusRingView>()->focus.Reset(focus);
  return *focus;
}
