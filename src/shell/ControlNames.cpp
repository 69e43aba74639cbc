/*
 * Builds control names by walking up the object tree, and finds controls in narrowing steps:
 * PressableControls collects them from the world, VisibleControls drops those centred off the
 * screen, and FindControl picks one by name. Each call builds its list afresh, so the positions
 * are those of the moment of the call.
 */
#include "shell/ControlNames.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/World.h"
#include "shell/Dialog.h"
#include "shell/UiRect.h"

namespace {

// Strips one prefix at most: "Button_Level 7" becomes "Level_7", and "Button_Switch_A" becomes
// "Switch_A".
std::string Leaf(std::string name) {
  for (std::string_view prefix : {"Button_", "Switch_"}) {
    if (name.starts_with(prefix)) {
      name.erase(0, prefix.size());
      break;
    }
  }
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

std::string Scope(const GameObject& obj) {
  // The nearest ancestor wins, starting with the object itself; on a single object a Dialog takes
  // precedence over a ControlScope.
  for (const GameObject* at = &obj; at; at = at->Parent()) {
    if (const auto* dialog = at->GetComponent<Dialog>()) {
      return std::string(DialogTypeName(dialog->dialogType));
    }
    if (const auto* scope = at->GetComponent<ControlScope>()) {
      return scope->name;
    }
  }
  const World& world = obj.world();
  return world.scenes().NameOf(world.ActiveScene());
}

}  // namespace

std::string ControlNameOf(const PointerTarget& target) {
  const GameObject& obj = *target.gameObject();
  return Scope(obj) + "/" + Leaf(obj.name);
}

std::vector<Control> PressableControls(const World& world) {
  std::vector<Control> controls;
  for (PointerTarget* target : world.FindObjectsOfType<PointerTarget>()) {
    if (!target->interface || target->onClick.empty()) {
      continue;
    }
    const GameObject& obj = *target->gameObject();
    const Vec3 center = obj.Position() + target->offset;
    const Vec3 scale = obj.LossyScale();
    // A box scales on each axis, a circle by x alone. The absolute value keeps a mirrored object's
    // size positive: a radius of 30 at scale -2 counts as 60 interface units.
    const Vec3 half =
        target->shape == PointerTarget::Shape::Box
            ? Vec3(target->halfSize.x * std::fabs(scale.x),
                   target->halfSize.y * std::fabs(scale.y)) /
                  UI_UNITS_PER_WORLD_UNIT
            : Vec3(target->radius, target->radius) * std::fabs(scale.x) / UI_UNITS_PER_WORLD_UNIT;
    controls.push_back(
        {ControlNameOf(*target), center, half, target->IsActiveAndEnabled(), Ref(target)});
  }
  return controls;
}

std::vector<Control> VisibleControls(const World& world) {
  const Vec3 corner1 = world.ScreenToInterface({0, 0, 0});
  const Vec3 corner2 =
      world.ScreenToInterface({float(world.screenWidth), float(world.screenHeight), 0});
  std::vector<Control> controls = PressableControls(world);
  // Taking the minimum and maximum of the corners makes the test work whichever way the axes run.
  // A centre exactly on the edge counts as visible.
  std::erase_if(controls, [&](const Control& control) {
    const Vec3 ui = control.center * UI_UNITS_PER_WORLD_UNIT;
    return ui.x < std::min(corner1.x, corner2.x) || ui.x > std::max(corner1.x, corner2.x) ||
           ui.y < std::min(corner1.y, corner2.y) || ui.y > std::max(corner1.y, corner2.y);
  });
  return controls;
}

std::optional<Control> FindControl(const World& world, std::string_view name) {
  for (Control& control : VisibleControls(world)) {
    if (control.name == name) {
      // When several visible controls share the name, the first in creation order is returned.
      return std::move(control);
    }
  }
  return std::nullopt;
}
