#include "shell/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/World.h"
#include "shell/ControlNames.h"
#include "shell/DialogController.h"
#include "shell/MapController.h"
#include "shell/UiRect.h"

namespace {

// Drawn above every other interface element.
constexpr float RING_Z = -900;
constexpr float RING_MARGIN = 14;    // interface units around the control
constexpr float RING_THICKNESS = 8;  // interface units
constexpr float SIDEWAYS_COST = 2;   // a control off to the side counts as this much farther

Vec3 ScreenCentre(World& world, const PointerTarget& target) {
  const Vec3 center = target.gameObject()->Position() + target.offset;
  return world.InterfaceToScreen(center * UI_UNITS_PER_WORLD_UNIT);
}

bool TapReaches(World& world, const PointerTarget& target) {
  return Input::TargetAt(world, ScreenCentre(world, target)) == &target;
}

// The level map when the focus walks it: with no dialog up.
MapController* WalkedMap() {
  return DialogController::IsAnyDialogShowing() ? nullptr : MapController::instance.Get();
}

// The controls the focus may move to: those a tap at their centre would press now, and the
// map's open level buttons beyond the screen or under its bar, which it scrolls into view.
std::vector<Control> Walkable(World& world) {
  const MapController* map = WalkedMap();
  std::vector<Control> walkable = VisibleControls(world);
  std::erase_if(walkable, [&](const Control& c) {
    return !c.enabled || !TapReaches(world, *c.target) ||
           (map && map->Scrolls(*c.target->gameObject()));
  });
  if (map) {
    for (Control& control : PressableControls(world)) {
      if (control.enabled && map->Scrolls(*control.target->gameObject())) {
        walkable.push_back(std::move(control));
      }
    }
  }
  return walkable;
}

// Where the focus starts: the level to play next on the map, else the first control a tap
// reaches.
const Control* FirstFocus(World& world, const std::vector<Control>& controls) {
  if (const MapController* map = WalkedMap()) {
    if (const GameObject* next = map->NextLevelButton()) {
      for (const Control& c : controls) {
        if (c.target->gameObject() == next) {
          return &c;
        }
      }
    }
  }
  for (const Control& c : controls) {
    if (TapReaches(world, *c.target)) {
      return &c;
    }
  }
  return nullptr;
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

// On the map Up and Down follow the road from a level button: to the next open level and to
// the one before, however the road winds. None when there is no such level or no road here.
const Control* AlongTheRoad(const std::vector<Control>& controls, const Control& from,
                            const Vec3& direction) {
  const MapController* map = WalkedMap();
  if (!map || direction.y == 0) {
    return nullptr;
  }
  const GameObject* beside =
      map->LevelButtonBeside(*from.target->gameObject(), direction.y > 0 ? 1 : -1);
  for (const Control& c : controls) {
    if (beside && c.target->gameObject() == beside) {
      return &c;
    }
  }
  return nullptr;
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
      bool walkable = false;
      for (const Control& c : Walkable(w)) {
        walkable = walkable || c.target.Get() == focused_.Get();
      }
      if (!walkable) {
        focused_.Reset();
      }
    }
    return;
  }
  const std::vector<Control> controls = Walkable(w);
  const Control* current = nullptr;
  for (const Control& c : controls) {
    current = c.target.Get() == focused_.Get() ? &c : current;
  }
  if (direction) {
    const Control* next = nullptr;
    if (!current) {
      next = FirstFocus(w, controls);
    } else if (!(next = AlongTheRoad(controls, *current, *direction))) {
      next = NearestToward(controls, *current, *direction);
    }
    if (next) {
      focused_.Reset(next->target.Get());
      BringIntoView(*next->target);
    }
    return;
  }
  if (current) {
    // A level button the map was scrolled away from comes back before the press.
    BringIntoView(*current->target);
    const Vec3 at = ScreenCentre(w, *current->target);
    input.PointerDown(at.x, at.y);
    input.PointerUp(at.x, at.y);
  }
}

void KeyFocus::BringIntoView(const PointerTarget& target) {
  MapController* map = WalkedMap();
  if (map && map->Scrolls(*target.gameObject())) {
    map->ScrollIntoView(*target.gameObject());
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
  std::vector<Vec3> ring;
  if (target->shape == PointerTarget::Shape::Box) {
    const float hx = target->halfSize.x * std::fabs(scale.x) + RING_MARGIN;
    const float hy = target->halfSize.y * std::fabs(scale.y) + RING_MARGIN;
    ring = {{c.x - hx, c.y - hy},
            {c.x + hx, c.y - hy},
            {c.x + hx, c.y + hy},
            {c.x - hx, c.y + hy},
            {c.x - hx, c.y - hy}};
  } else {
    // A round control gets a round ring, fine enough that its sides never show.
    const float r = target->radius * std::fabs(scale.x) + RING_MARGIN;
    const int sides = std::clamp(int(r / 4), 24, 96);
    for (int i = 0; i <= sides; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * float(i % sides) / float(sides);
      ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
  }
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
