#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bosses/HeartDisplay.h"
#include "chain/Attacks.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Roster.h"
#include "engine/Routine.h"
#include "session/BossRecordTaker.h"

class Animator;
class Collider;

// How the configurable boss roams.
enum class AttackType : std::int32_t {
  AutoMove = 0,            // way point to way point, resting at each
  HitAndRun = 1,           // way point to way point without rest, standing before each shot
  FollowPlayer = 2,        // eases to the cannon's x
  FollowMirrorPlayer = 3,  // eases to the mirror of the cannon's x across x = 0
};

// Where a boss's projectile flies.
enum class BulletDirection : std::int32_t {
  MoveToPlayer = 0,  // toward the cannon as it stood at the shot
  TopDown = 1,       // straight down
};

std::string_view ToString(AttackType type);

// The boss a level record configures directly (hearts, speed, way points, fire timing,
// projectile), and the block character, a lesser enemy of the same class that dies on any hit
// and comes back. A flying shot that touches it costs one heart unit and flies on; a rocket
// also freezes it. Its last unit pays 5 rubies and wins the level, or turns a first form into
// the level's second form.
class BossA1 : public Behaviour, public BossRecordTaker, public Roster<BossA1> {
 public:
  static constexpr int REWARD_RUBIES = 5;
  static constexpr float FIRST_SHOT_DELAY = 3;
  static constexpr float HIT_AND_RUN_ROAM = 2;
  static constexpr float REWARD_DELAY = 2.5f;
  static constexpr float AFTER_DEATH_DELAY = 2;
  static constexpr float MORPH_DELAY = 1;
  static constexpr float MORPH_TIME = 0.66f;
  static constexpr float ARRIVED = 0.1f;
  static constexpr float FOLLOW_RATE = 10;
  static constexpr float SOUND_VOLUME = 0.5f;
  static constexpr Vec3 NO_WAY_POINT_PLACE{0, 1, 0};

  // ---- settings ----------------------------------------------------------------------------
  bool isBoss = true;
  Ref<GameObject> firePoint1;
  Ref<GameObject> firePoint2;
  // The heart display: its children are the hearts.
  Ref<GameObject> HUD;
  int health = 5;  // heart units per heart
  AttackType attackType = AttackType::AutoMove;
  std::string bullet;  // projectile template
  bool doubleBullet = false;
  BulletDirection bulletDirection = BulletDirection::MoveToPlayer;
  NEW_BULLET_TYPE nEW_BULLET_TYPE = NEW_BULLET_TYPE::None;
  float syncDelay = 0.5f;  // wind-up seconds
  float bulletSpeed = 2;
  float fireDelay = 1;
  Ref<GameObject> haoQuang;  // the living block character's halo
  float movingSpeed = 1;
  std::vector<Vec3> worldMovingPoints;
  float movingIdle = 0;
  int changeAttackAfterHits = -1;  // -1 never matches
  AttackType newAttackType = AttackType::AutoMove;
  std::string newBullet;
  bool AllowShooting = true;

  // ---- state -------------------------------------------------------------------------------
  bool isDead = false;
  Ref<GameObject> cannonTr;
  // masks, heartCount, heartRemain and maxWidth.
  HeartDisplay hearts;
  int currentMovingPoint = 0;
  Ref<Animator> anim;
  bool moving = false;
  int hitCounter = 0;
  bool isFreeze = false;

  void TakeRecordSettings(BossSlot slot, const Attacks& record) override;
  // Initialisation: the cannon, the hearts, the first way point, the sequences.
  void Start() override;
  void OnTriggerEnter(GameObject& other) override;

  // One hit: an effect, a heart unit, the sounds, maybe the switch of attack and the death.
  void MMMOnHit();
  // Frozen for `time` seconds: no roaming and no new wind-up.
  void HitRocket(float time);

  // The boss's own place when it has no way points, or the first way point.
  Vec3 HomePosition() const;
  // How it moves at present, world units per second (for those who aim at it).
  Vec3 Velocity() const;
  // It can be struck: alive and its contact area on.
  bool CanBeHit() const;

 private:
  Routine MovingCo();
  Routine FireCo();
  Routine GetGem();
  Routine HitRocketCo(float time);
  Routine BienHinhCo();
  void Fire(const GameObject* from);
  void AfterDeath();
  void SetContactArea(bool on);
  void SetTrigger(const std::string& name);
};
