#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class PointerTarget;
class World;

// Every pressable on-screen control has a stable name, "Scope/Leaf": the scope is the kind of
// the dialog it belongs to ("Pause", "QuitGame") or else the scene's name ("Home", "Map"); the
// leaf is its object's name without the builder's "Button_" or "Switch_" prefix, spaces written
// as '_' ("Map/Level_7", "Pause/Menu", "PromoteQuit/Give_up"). Scripts tap controls by these
// names and snapshots list them.
struct Control {
  std::string name;
  Vec3 center;    // world units
  Vec3 halfSize;  // world units
  bool enabled = false;
  Ref<PointerTarget> target;
};

// Names the scope of the controls below its object when they belong to no dialog (the store's
// confirmation sheet: "Store/Buy"; the ads' buttons: "Ads/Close").
class ControlScope : public Component {
 public:
  explicit ControlScope(std::string scope = {}) : name(std::move(scope)) {}
  std::string name;
};

// The control name of an interface pointer target.
std::string ControlNameOf(const PointerTarget& target);
// The pressable controls, on the screen or off it, in creation order. A control is an active
// interface pointer target that something listens to the click of.
std::vector<Control> PressableControls(const World& world);
// The pressable controls whose centre is on the screen, in creation order.
std::vector<Control> VisibleControls(const World& world);
// The visible control with this name, if any.
std::optional<Control> FindControl(const World& world, std::string_view name);
