/*
 * Drives a family of bosses through one class, with the MemberOf and RecordOf tables for each kind
 * deciding how it moves, shoots, is hit and dies. Awake() registers the instance,
 * TakeRecordSettings() fills in the level's values, and Start() then sets the timers or leaves the
 * work to a BossMover. Fire() sends a shot along a tween whose completion message returns through
 * OnMessage() to clean the shot up. Hits arrive by MMMOnHit() or OnHit(), and both end in Die().
 */
#include "bosses/FamilyBoss.h"

#include "bosses/BossKit.h"
#include "bosses/BossMover.h"
#include "chain/PlacementPoint.h"
#include "chain/Sphere.h"
#include "engine/Skeleton.h"
#include "engine/World.h"
#include "session/Ctr_Green.h"
#include "session/MainController.h"
#include "shell/CUtils.h"
#include "shell/CurrencyController.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// Fire() puts this name in the tween and OnMessage() compares against it, so both have to use the
// same constant.
constexpr const char* ON_MOVE_COMPLETE = "OnMoveComplete";
constexpr const char* UPDATE_POSITION = "UpdatePosition";
constexpr const char* UPDATE_PROTECT = "UpdateProtect";
constexpr const char* FIRE = "Fire";
// Teleported bosses stand in front of the board and the balls.
constexpr Vec3 TELEPORT_DEPTH{0, 0, 1};
// What the crew by the cannon plays when a boss is beaten.
constexpr const char* CREW_CHEER = "win";

void PlaySound(Sound::Others id) {
  Sound::PlayIfPresent(id, 0.5f);
}

const MonoUtils* Utils() {
  return MonoUtils::instance.Get();
}

std::string TemplateOf(std::string MonoUtils::*field) {
  const MonoUtils* utils = Utils();
  return utils ? utils->*field : std::string();
}

}  // namespace

FamilyBoss::FamilyBoss(BossKind kind) : member_(MemberOf(kind)) {}

// There is one slot per kind, so this gives the boss of that kind that woke last.
FamilyBoss* FamilyBoss::InstanceOf(BossKind kind) {
  return instances_[std::size_t(kind)].Get();
}

// A later boss of the same kind takes over the slot, whereas bossTarget stays with the first boss
// that set it. Kinds on the Missile route are also published through Boss2Link, because
// OnTriggerEnter ignores contacts for them.
void FamilyBoss::Awake() {
  instances_[std::size_t(member_.kind)] = this;
  if (member_.hitRoute == FamilyMember::HitRoute::Missile) {
    Boss2Link::instance = this;
  }
  MainController* session = MainController::instance.Get();
  if (!session) {
    return;
  }
  // Lookouts of the scenery and the built-in player watch the level's boss.
  if (!session->bossTarget) {
    session->bossTarget.Reset(gameObject());
  }
}

// Copies the record's fields through the pointers to members held for this kind. It has to run
// before Start(), which builds the hearts from heartStrength and passes fireInterval to the
// timers.
void FamilyBoss::TakeRecordSettings(BossSlot /*slot*/, const Attacks& record) {
  const FamilyBossRecord& fields = RecordOf(member_.kind);
  fireSpeed = record.*fields.fireSpeed;
  fireInterval = record.*fields.fireInterval;
  heartStrength = record.*fields.heartStrength;
  if (fields.positions) {
    positions = record.*fields.positions;
  }
  BossMover* mover = gameObject()->GetComponent<BossMover>();
  if (!fields.Walks() || !mover) {
    return;
  }
  std::array<Vec3, 3> stops;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // A stop that cannot be turned into a world point becomes the origin.
    stops[i] = WorldPointOf(world(), record.*fields.moverPoints[i]).value_or(Vec3{});
  }
  // It comes in at the first point and heads for the second.
  mover->points = {stops[0], stops[1], stops[2], false};
  // BossMover::Start() copies startPos into its next point, so this has to be set before the mover
  // starts.
  mover->startPos = stops[1];
  gameObject()->SetPosition(stops[0]);
}

void FamilyBoss::Start() {
  cannonTr.Reset(BossKit::FindCannon(world()));
  hearts.Build(HUD.Get(), heartStrength);
  Canfire = true;
  ShowRing(false);
  switch (member_.moves) {
    case FamilyMember::Moves::TimedTeleport:
      // The first jump is made at once, since the timer's first call comes only after a full
      // interval. Firing runs on a timer of its own.
      UpdatePosition();
      InvokeRepeating(UPDATE_POSITION, CHANGE_POSITION_INTERVAL, CHANGE_POSITION_INTERVAL,
                      [this] { UpdatePosition(); });
      InvokeRepeating(FIRE, fireInterval, fireInterval, [this] { Fire(); });
      break;
    // No firing timer is needed here: each UpdatePosition() for this kind of movement ends with a
    // shot.
    case FamilyMember::Moves::BackAndForth:
      if (UsesRing()) {
        // Makes the first UpdateProtect() show the ring. With a fireInterval of 4 and no hits, it
        // appears at 4 s, goes at 8 s and returns at 12 s.
        Canprotect = true;
        InvokeRepeating(UPDATE_PROTECT, fireInterval, fireInterval, [this] { UpdateProtect(); });
      }
      UpdatePosition();
      InvokeRepeating(UPDATE_POSITION, CHANGE_POSITION_INTERVAL, CHANGE_POSITION_INTERVAL,
                      [this] { UpdatePosition(); });
      break;
    case FamilyMember::Moves::Mover:
      break;  // its mover walks it and makes it fire
  }
}

bool FamilyBoss::IsShot(const GameObject& other) {
  // Chain balls that roll past a boss do not strike it: only a ball in flight does.
  if (other.tag != "Sphere") {
    return false;
  }
  const Sphere* ball = other.GetComponent<Sphere>();
  return ball && ball->status == Sphere::Status::Flying;
}

void FamilyBoss::OnTriggerEnter(GameObject& other) {
  if (member_.hitRoute == FamilyMember::HitRoute::Contact && IsShot(other)) {
    MMMOnHit();
  }
}

// Returns true only for the message it handled, which is the end of a shot's flight.
bool FamilyBoss::OnMessage(std::string_view name) {
  if (name != ON_MOVE_COMPLETE) {
    return false;
  }
  OnMoveComplete();
  return true;
}

void FamilyBoss::OnDestroy() {
  // Shots still under way go with their boss rather than stay where their path ended.
  for (const Ref<GameObject>& shot : {fire, fire1, fire2}) {
    if (GameObject* obj = shot.Get()) {
      world().Destroy(obj);
    }
  }
}

// Sends one shot on a curve to where the cannon stands now; the path does not follow the cannon
// afterwards. A dead boss, a missing cannon or an unknown projectile means no shot. Kinds that
// alternate switch between fireTr1 and fireTr2 by Canfire, the second aiming SECOND_SHOT_OFFSET
// away from the cannon.
void FamilyBoss::Fire() {
  const GameObject* cannon = cannonTr.Get();
  if (isDead || !cannon) {
    return;
  }
  const std::string projectile = TemplateOf(member_.projectile);
  if (projectile.empty() || !world().templates().Has(projectile)) {
    return;
  }
  Vec3 target = cannon->Position();
  GameObject* start = nullptr;
  std::string animation;
  Ref<GameObject>* slot = nullptr;
  if (!member_.Alternates()) {
    start = fireTr.Get();
    animation = member_.fireRight;
    slot = &fire;
  } else if (Canfire) {
    start = fireTr1.Get();
    animation = member_.fireRight;
    slot = &fire1;
  } else {
    start = fireTr2.Get();
    animation = member_.fireLeft;
    target += SECOND_SHOT_OFFSET;
    slot = &fire2;
  }
  const Vec3 from = start ? start->Position() : gameObject()->Position();
  GameObject* shot = world().Instantiate(projectile, from);
  if (!shot) {
    return;
  }
  // Keeps hold of the shot so that OnMoveComplete() or OnDestroy() can remove it.
  slot->Reset(shot);
  AnimationHit(gameObject(), animation, false);
  TweenArgs flight;
  flight.speed = fireSpeed;
  flight.ease = Ease::Linear;
  flight.completeMessage = ON_MOVE_COMPLETE;
  flight.messageTarget.Reset(gameObject());
  world().tweens.MoveAlong(*shot, {from, CUtils::GetMiddlePoint(from, target, CURVE_BEND), target},
                           flight);
  PlaySound(Sound::Others::Boss2);
  // Changes sides only after a shot was really made, so a failed attempt leaves the turn with the
  // same side.
  if (member_.Alternates()) {
    Canfire = !Canfire;
  }
}

void FamilyBoss::OnMoveComplete() {
  // A negative cleanUpDelay marks the kinds whose shot in `fire` goes at once on arrival; zero or
  // more is the number of seconds that fire1 and fire2 remain.
  if (member_.cleanUpDelay < 0) {
    if (GameObject* shot = fire.Get()) {
      world().Destroy(shot);
    }
    return;
  }
  // Both latest shots go, even one still in flight after two quick shots.
  for (const Ref<GameObject>& shot : {fire1, fire2}) {
    if (GameObject* obj = shot.Get()) {
      world().Destroy(obj, member_.cleanUpDelay);
    }
  }
}

// With WhenSet, the ring depends on this object's own isSet; with Always, isSet does not matter.
bool FamilyBoss::UsesRing() const {
  return member_.ring == FamilyMember::Ring::Always ||
         (member_.ring == FamilyMember::Ring::WhenSet && isSet);
}

bool FamilyBoss::RingShown() const {
  const GameObject* ring = Protect.Get();
  return ring && ring->ActiveSelf();
}

void FamilyBoss::ShowRing(bool shown) {
  if (GameObject* ring = Protect.Get()) {
    ring->SetActive(shown);
  }
}

void FamilyBoss::UpdateProtect() {
  ShowRing(Canprotect);
  Canprotect = !Canprotect;
}

// Places the boss at the current index, then moves the index on for the next call, so the first
// call uses the starting index. It runs from the timer and, for BackAndForth, also from a hit.
// With no positions the boss neither moves nor, for BackAndForth, fires.
void FamilyBoss::UpdatePosition() {
  if (positions.empty()) {
    return;
  }
  const int count = int(positions.size());
  if (member_.moves == FamilyMember::Moves::TimedTeleport) {
    PlaySound(Sound::Others::Boss2_Het);
    gameObject()->SetPosition(positions[std::size_t(positionIndex % count)] - TELEPORT_DEPTH);
    positionIndex = (positionIndex + 1) % count;
    PlaySound(Sound::Others::Boss2_Move);
    return;
  }
  AnimationHit(gameObject(), "bien", false);
  gameObject()->SetPosition(positions[std::size_t(positionIndex % count)] - TELEPORT_DEPTH);
  // Back and forth over the first three positions: 0, 1, 2, 1, 0, 1, ...
  if (Canback) {
    positionIndex = (positionIndex + 1) % count;
    if (positionIndex == 2) {
      Canback = false;
    }
  } else {
    // Adding count before the remainder keeps the index from going negative: with count 3, index 2
    // gives 1, and index 0 would give 2 rather than -1.
    positionIndex = (positionIndex - 1 + count) % count;
    if (positionIndex == 0) {
      Canback = true;
    }
  }
  Fire();
}

// Takes a hit by contact. A BackAndForth boss jumps and fires at once, and because the jump comes
// before the death effect, the explosion shows at the new place.
void FamilyBoss::MMMOnHit() {
  BossKit::SpawnEffectInFront(world(), TemplateOf(&MonoUtils::HieuUngBoss), *gameObject());
  if (UsesRing()) {
    // Shows the ring straight away and clears Canprotect, so the next UpdateProtect() hides it and
    // the usual alternation goes on from there.
    ShowRing(true);
    Canprotect = false;
  }
  const bool killed = hearts.Hit();
  PlaySound(Sound::Others::Boss2_hit);
  AnimationHit(gameObject(), member_.hitAnimation, false);
  if (member_.moves == FamilyMember::Moves::BackAndForth) {
    UpdatePosition();
  }
  PlaySound(Sound::Others::Boss1);
  BossKit::FlashHurt(*gameObject());
  if (killed) {
    isDead = true;
    BossKit::SpawnEffectInFront(world(), TemplateOf(&MonoUtils::bombExplosion), *gameObject());
    Die();
  }
}

// A shorter way to take a hit, with no ring, jump or hit animation. It ignores calls once the
// hearts are used up, so Die() is not started again from here. The effect shows at fireTr when
// that is set, otherwise at the boss.
void FamilyBoss::OnHit() {
  if (hearts.heartRemain <= 0) {
    return;
  }
  const GameObject* arrival = fireTr.Get();
  BossKit::SpawnEffect(world(), TemplateOf(&MonoUtils::boss2FireHit),
                       (arrival ? arrival : gameObject())->Position());
  const bool killed = hearts.Hit();
  PlaySound(Sound::Others::Boss2_hit);
  BossKit::FlashHurt(*gameObject());
  if (killed) {
    isDead = true;
    BossKit::SpawnEffectInFront(world(), TemplateOf(&MonoUtils::bombExplosion), *gameObject());
    Die();
  }
}

// The winning steps are kept in one lambda because they run either at once or, for kinds with a
// reward, after REWARD_DELAY and the payment. The boss remains for DESTROY_DELAY afterwards, and
// its OnDestroy() then removes the shots it still holds.
void FamilyBoss::Die() {
  auto win = [this] {
    if (MainController* session = MainController::instance.Get()) {
      session->OnWin();
    }
    // The crew by the cannon cheers and leaves the beaten board.
    if (Ctr_Green* crew = Ctr_Green::instance.Get()) {
      crew->MeoRun(CREW_CHEER);
      crew->AnMeo_Win();
    }
    world().Destroy(gameObject(), DESTROY_DELAY);
  };
  if (!member_.reward) {
    win();
    return;
  }
  // The gem is only for show: if its template is missing, the rubies are still paid and the win
  // still follows.
  if (const MonoUtils* utils = Utils(); utils && world().templates().Has(utils->BonusGem)) {
    world().Instantiate(utils->BonusGem);
  }
  Timer::Schedule(this, REWARD_DELAY, [win] {
    CurrencyController::CreditBalance(REWARD_RUBIES);
    win();
  });
}

// Leaves an animation that is already on track 0 to play on, so quick repeated hits do not restart
// it. A new one is followed by a looping "idle", which keeps the boss from freezing on its last
// pose.
void FamilyBoss::AnimationHit(GameObject* obj, const std::string& nameAnimation, bool loop) {
  auto* skeleton = obj ? obj->GetComponent<SkeletonAnimation>() : nullptr;
  if (nameAnimation.empty() || !skeleton || skeleton->GetCurrent(0) == nameAnimation) {
    return;
  }
  skeleton->SetAnimation(0, nameAnimation, loop);
  skeleton->AddAnimation(0, "idle", true);
}
