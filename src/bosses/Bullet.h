#pragma once

#include "bosses/BossA1.h"
#include "chain/Attacks.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Sphere;

// A boss's straight-flying projectile. It may bounce once off a line below the board, and it
// works on the first rolling chain ball it touches: an ice layer, a colour that keeps changing,
// or one new colour; then it is gone. It lives `timeToDestroy` seconds at most. What it does to
// the cannon is up to its tag ("Boss2Fire" slows the cannon's next shots).
class Bullet : public Behaviour {
 public:
  static constexpr float EFFECT_SECONDS = 3;
  static constexpr float SOUND_VOLUME = 0.5f;

  NEW_BULLET_TYPE nEW_BULLET_TYPE = NEW_BULLET_TYPE::None;
  float speed = 2;
  float timeToDestroy = 5;
  bool bouncing = false;
  float bouncingY = -5;
  bool isBounced = false;
  Vec3 _dir;

  // Aims once: straight down, or toward `target` as it stands now (no direction when the
  // target is on the bullet or missing). Its end is scheduled here.
  void Init(float bulletSpeed, const GameObject* target, BulletDirection direction,
            NEW_BULLET_TYPE bulletHitBallType);
  void Update() override;
  void OnTriggerEnter(GameObject& other) override;

 private:
  void ChangeColor(Sphere& ball);
  void StartColorChanging(Sphere& ball);
};
