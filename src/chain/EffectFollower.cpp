/*
 * Creates effects from templates and, for those tied to a ball, attaches a component that copies
 * the ball's position each frame.
 */
#include "chain/EffectFollower.h"

#include "engine/World.h"

void EffectFollower::LateUpdate() {
  // Without a target the effect simply stays at its last position.
  if (const GameObject* ball = target.Get()) {
    gameObject()->SetPosition(ball->Position() + offset);
  }
}

GameObject* EffectFollower::Show(const std::string& templateName, const Vec3& position) {
  if (templateName.empty()) {
    return nullptr;
  }
  return World::Current().Instantiate(templateName, position);
}

GameObject* EffectFollower::Follow(const std::string& templateName, GameObject& ball,
                                   const Vec3& offset) {
  GameObject* effect = Show(templateName, ball.Position() + offset);
  if (effect) {
    auto* follower = effect->AddComponent<EffectFollower>();
    // Target and offset are what LateUpdate reads to place the effect.
    follower->target.Reset(&ball);
    follower->offset = offset;
  }
  return effect;
}
