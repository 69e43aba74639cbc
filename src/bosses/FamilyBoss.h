#pragma once

#include <array>
#include <string>
#include <vector>

#include "bosses/FamilyMember.h"
#include "bosses/HeartDisplay.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Roster.h"
#include "session/Boss2Link.h"
#include "session/BossRecordTaker.h"

// The fixed boss kinds Boss1plus, Boss2, Boss4, Boss5, Boss6, Boss7, Boss8 and Boss10: one
// design, with what differs in the kind's FamilyMember row. A boss throws its projectile along
// a short curve at the cannon (every second shot 2 units below it), loses a heart unit per
// hit, and wins the level when the last one is gone. Walking kinds fire when their mover
// stops; teleporting kinds move between the record's positions on timers.
class FamilyBoss : public Behaviour,
                   public Boss2Link,
                   public BossRecordTaker,
                   public Roster<FamilyBoss> {
 public:
  // Seconds between two teleports.
  static constexpr float CHANGE_POSITION_INTERVAL = 25;
  // Below the cannon and toward the viewer: where every second shot aims.
  static constexpr Vec3 SECOND_SHOT_OFFSET{0, -2, -0.4f};
  // How far a shot's path bends to the left of the straight line.
  static constexpr float CURVE_BEND = 0.5f;
  static constexpr int REWARD_RUBIES = 5;
  static constexpr float REWARD_DELAY = 2.5f;
  static constexpr float DESTROY_DELAY = 0.3f;

  explicit FamilyBoss(BossKind kind);

  // The latest boss of each kind; none until one has been created.
  static FamilyBoss* InstanceOf(BossKind kind);

  // Settings: from the template, and the record's fields for the kind when the level asks for
  // it. fireTr (of Boss2Link) is Boss2's one start point, where missiles also arrive.
  Ref<GameObject> fireTr1;
  Ref<GameObject> fireTr2;
  Ref<GameObject> HUD;
  Ref<GameObject> Protect;
  float fireSpeed = 4;
  float fireInterval = 8;
  bool isSet = true;  // Boss6 and Boss7 use their protection ring
  std::vector<Vec3> positions;
  int heartStrength = 4;

  // State.
  bool isDead = false;
  Ref<GameObject> cannonTr;
  Ref<GameObject> fire1, fire2, fire;
  HeartDisplay hearts;
  int positionIndex = 0;
  bool Canfire = true;  // the next shot leaves from fireTr1
  bool Canprotect = false;
  bool Canback = true;  // teleports step forwards

  BossKind Kind() const { return member_.kind; }
  const FamilyMember& Member() const { return member_; }
  bool RingShown() const;

  void Awake() override;
  // The record's fields for the kind: fire speed and interval, units per heart, teleport
  // positions, and the mover's stop points (placing the boss at the first).
  void TakeRecordSettings(BossSlot slot, const Attacks& record) override;
  void Start() override;
  void OnTriggerEnter(GameObject& other) override;
  bool OnMessage(std::string_view name) override;
  void OnDestroy() override;

  // Throws one projectile along the curve; nothing once dead.
  void Fire();
  // One hit by a shot (every kind but Boss2).
  void MMMOnHit();
  // One hit by the session's homing missile (Boss2); ignored at 0 units left.
  void OnHit() override;
  // A projectile has reached the end of its path.
  void OnMoveComplete();
  // Teleports to the next position (and, back and forth, fires).
  void UpdatePosition();
  // Shows or hides the protection ring in turn.
  void UpdateProtect();

  // Plays `nameAnimation` on the skeleton of `obj` unless it is already playing, then idles.
  static void AnimationHit(GameObject* obj, const std::string& nameAnimation, bool loop);

  // Whether a contact with `other` is a shot that strikes a boss.
  static bool IsShot(const GameObject& other);

 private:
  bool UsesRing() const;
  void ShowRing(bool shown);
  void Die();

  const FamilyMember& member_;
  static inline std::array<Instance<FamilyBoss>, BOSS_KINDS> instances_;
};
