#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/World.h"
#include "shell/ControlNames.h"

// A finger's press and release on the centre of the named control, a frame each; fails the
// test when no such control is on the screen.
inline void TapControl(World& world, const std::string& name) {
  const std::optional<Control> control = FindControl(world, name);
  ASSERT_TRUE(control) << name;
  const Vec3 at = world.WorldToScreen(control->center);
  world.input.PointerDown(at.x, at.y);
  world.Step();
  world.input.PointerUp(at.x, at.y);
  world.Step();
}
