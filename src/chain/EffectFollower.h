#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

// Effects of the chain (explosions, reveals, recolouring) are copies of the scene's effect
// templates. Some keep to the ball they belong to; this behaviour holds such an effect at an
// offset from its ball while the ball lasts, without turning with the ball's spin.
class EffectFollower : public Behaviour {
 public:
  // Effects of a ball sit this much nearer the viewer than the ball.
  static constexpr Vec3 IN_FRONT{0, 0, -1};

  Ref<GameObject> target;
  Vec3 offset;

  void LateUpdate() override;

  // Copies an effect template at `position`. An unset template shows nothing: none.
  static GameObject* Show(const std::string& templateName, const Vec3& position);
  // The same at `offset` from `ball`, keeping to it.
  static GameObject* Follow(const std::string& templateName, GameObject& ball, const Vec3& offset);
};
