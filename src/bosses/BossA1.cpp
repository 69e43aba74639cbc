/*
 * Runs a boss, or a block character, as a set of coroutines started in Start(): MovingCo roams,
 * FireCo shoots, and both watch the shared flags `moving`, `isFreeze` and `isDead`. Contacts enter
 * through OnTriggerEnter, which calls MMMOnHit to take a heart unit and, when none is left, to
 * start GetGem. GetGem pays the reward, then leads either to AfterDeath, which removes a boss or
 * revives a block character, or to BienHinhCo, which replaces the first form with the second. The
 * record's settings have to be in place before Start(), because the hearts and the starting place
 * are made from them there.
 */
#include "bosses/BossA1.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossKit.h"
#include "bosses/Bullet.h"
#include "bosses/Rocket.h"
#include "bosses/RocketManager.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "engine/World.h"
#include "session/MainController.h"
#include "shell/CurrencyController.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// Reads one template name through a pointer to member, so that callers just name the field. With
// no MonoUtils instance the name is empty, which SpawnEffect takes as nothing to show.
std::string TemplateOf(std::string MonoUtils::*field) {
  const MonoUtils* utils = MonoUtils::instance.Get();
  return utils ? utils->*field : std::string();
}

}  // namespace

// A value outside the four enumerators, such as one cast from a bad number, gives an empty view.
std::string_view ToString(AttackType type) {
  switch (type) {
    case AttackType::AutoMove:
      return "AutoMove";
    case AttackType::HitAndRun:
      return "HitAndRun";
    case AttackType::FollowPlayer:
      return "FollowPlayer";
    case AttackType::FollowMirrorPlayer:
      return "FollowMirrorPlayer";
  }
  return "";
}

// A boss and a block character read different fields of the same record; any other slot leaves the
// settings as they were. The block character's branch does not touch `health`, since MMMOnHit
// empties its hearts on any hit.
void BossA1::TakeRecordSettings(BossSlot slot, const Attacks& record) {
  if (slot == BossSlot::NewBoss) {
    health = record.health;
    movingSpeed = record.movingSpeed;
    worldMovingPoints = record.worldMovingPoints;
    movingIdle = record.movingIdle;
    bulletSpeed = record.bulletSpeed;
    fireDelay = record.fireDelay;
  } else if (slot == BossSlot::BlockChar) {
    movingSpeed = record._movingSpeed;
    worldMovingPoints = record._worldMovingPoints;
    movingIdle = 0;
    bulletSpeed = record._bulletSpeed;
    fireDelay = record._fireDelay;
    AllowShooting = record.blockCharCanShoot;
    nEW_BULLET_TYPE = record.blockCharBulletType;
  }
}

// Takes x and y alone, so the boss stands at z 0 whatever depth the way point has.
Vec3 BossA1::HomePosition() const {
  if (worldMovingPoints.empty()) {
    return NO_WAY_POINT_PLACE;
  }
  return {worldMovingPoints.front().x, worldMovingPoints.front().y, 0};
}

// Works out the speed from the same state MovingCo steps by, without moving anything. For the
// following types it is the gap times FOLLOW_RATE: a boss 0.3 units left of its target x reports 3
// units per second to the right.
Vec3 BossA1::Velocity() const {
  if (isFreeze || isDead) {
    return {};
  }
  const Vec3 at = gameObject()->Position();
  const GameObject* cannon = cannonTr.Get();
  if (attackType == AttackType::FollowPlayer || attackType == AttackType::FollowMirrorPlayer) {
    if (!cannon) {
      return {};
    }
    const float x = cannon->Position().x;
    const float targetX = attackType == AttackType::FollowMirrorPlayer ? -x : x;
    return {(targetX - at.x) * FOLLOW_RATE, 0, 0};
  }
  if (!moving || worldMovingPoints.empty()) {
    return {};
  }
  const Vec3 target =
      worldMovingPoints[std::clamp(currentMovingPoint, 0, int(worldMovingPoints.size()) - 1)];
  const Vec3 toward{target.x - at.x, target.y - at.y, 0};
  const float distance = toward.Length();
  // Within ARRIVED of the way point the boss counts as standing, which also avoids dividing by a
  // zero distance.
  return distance < ARRIVED ? Vec3{} : toward * (movingSpeed / distance);
}

bool BossA1::CanBeHit() const {
  const Collider* area = gameObject()->GetComponent<Collider>();
  return !isDead && area && area->enabled;
}

// The cannon, hearts and place are set before the routines start, since MovingCo and FireCo use
// them. AllowShooting is read once here: turning it on later does not start FireCo.
void BossA1::Start() {
  anim.Reset(gameObject()->GetComponent<Animator>());
  cannonTr.Reset(BossKit::FindCannon(world()));
  hearts.Build(HUD.Get(), health);
  gameObject()->SetPosition(HomePosition());
  moving = true;
  if (GameObject* hud = HUD.Get()) {
    hud->SetActive(isBoss);
  }
  world().StartRoutine(this, MovingCo());
  if (AllowShooting) {
    world().StartRoutine(this, FireCo());
  }
}

void BossA1::OnTriggerEnter(GameObject& other) {
  if (other.tag != "Sphere") {
    return;
  }
  // Only what flies at the boss reaches it: shots and rockets, not the balls rolling in the
  // chains beneath it.
  Rocket* rocket = other.GetComponent<Rocket>();
  const Sphere* ball = other.GetComponent<Sphere>();
  // A rocket counts whatever its state, while a ball counts only in flight.
  if (!rocket && (!ball || ball->status != Sphere::Status::Flying)) {
    return;
  }
  MMMOnHit();
  // The freeze time is read from the rocket before the rocket is destroyed.
  if (rocket) {
    HitRocket(rocket->delay);
    world().Destroy(&other);
  }
}

// The order matters here: the attack switch and the heart loss come first, then the block
// character's hearts are emptied, and only then is the remainder tested for death. The death
// itself goes on in GetGem.
void BossA1::MMMOnHit() {
  World& w = world();
  BossKit::SpawnEffectInFront(w, TemplateOf(&MonoUtils::HieuUngBoss), *gameObject());
  ++hitCounter;
  // Equality makes the switch happen on one hit only: with a setting of 3 the third hit changes
  // the projectile and the roaming, and the fourth leaves them alone.
  if (hitCounter == changeAttackAfterHits) {
    bullet = newBullet;
    attackType = newAttackType;
  }
  hearts.Hit();
  Sound::PlayIfPresent(Sound::Others::Boss2_hit, SOUND_VOLUME);
  SetTrigger("Hurt");
  BossKit::FlashHurt(*gameObject());
  Sound::PlayIfPresent(Sound::Others::Boss1, SOUND_VOLUME);
  // A block character dies on any hit, however many units it had. Its contact area and halo go off
  // here and come back in AfterDeath.
  if (!isBoss) {
    hearts.heartRemain = 0;
    if (RocketManager* rockets = RocketManager::Instance.Get()) {
      rockets->KillBlockChar();
    }
    SetContactArea(false);
    if (GameObject* halo = haoQuang.Get()) {
      halo->SetActive(false);
    }
  }
  // Only the hit that takes the last unit starts the death: later hits go below zero.
  if (hearts.heartRemain == 0 && !isDead) {
    isDead = true;
    BossKit::SpawnEffectInFront(w, TemplateOf(&MonoUtils::bombExplosion), *gameObject());
    w.StartRoutine(this, GetGem());
  }
}

void BossA1::HitRocket(float time) {
  world().StartRoutine(this, HitRocketCo(time));
}

// The flag is polled by MovingCo and FireCo, so both resume by themselves once it clears. A
// wind-up already begun still ends in a shot.
Routine BossA1::HitRocketCo(float time) {
  isFreeze = true;
  co_await Wait(time);
  isFreeze = false;
}

// Moves the boss one step per frame for as long as the routine runs. Each pass has to reach a
// wait, or the loop would hang the frame. A following type without a cannon matches neither branch
// and stands still.
Routine BossA1::MovingCo() {
  while (true) {
    GameObject* self = gameObject();
    const float dt = world().DeltaTime();
    if (isFreeze) {
      co_await NextFrame();
      continue;
    }
    const Vec3 at = self->Position();
    const GameObject* cannon = cannonTr.Get();
    if ((attackType == AttackType::FollowMirrorPlayer || attackType == AttackType::FollowPlayer) &&
        cannon) {
      // Covers a share of the remaining gap, so the boss slows as it nears: at 0.02 s per frame it
      // closes 0.2 of the gap. The clamp to 1 keeps a frame longer than 0.1 s from overshooting.
      const float t = std::clamp(FOLLOW_RATE * dt, 0.0f, 1.0f);
      const float cannonX = cannon->Position().x;
      const float targetX = attackType == AttackType::FollowMirrorPlayer ? -cannonX : cannonX;
      self->SetPosition({at.x + (targetX - at.x) * t, at.y, 0});
    } else if (attackType != AttackType::FollowMirrorPlayer &&
               attackType != AttackType::FollowPlayer && moving && !worldMovingPoints.empty()) {
      // Clamped before use so that the index fits the list even if the list has become shorter.
      currentMovingPoint = std::clamp(currentMovingPoint, 0, int(worldMovingPoints.size()) - 1);
      const Vec3 target = worldMovingPoints[currentMovingPoint];
      const Vec3 flat{target.x - at.x, target.y - at.y, 0};
      const float distance = flat.Length();
      const float step = movingSpeed * dt;
      // Lands exactly on the way point when the step would reach or pass it. Otherwise, at speed 2
      // and 0.02 s per frame, the boss goes 0.04 units along the line.
      const Vec3 next = distance <= step ? Vec3{target.x, target.y, 0}
                                         : Vec3{at.x, at.y, 0} + flat * (step / distance);
      self->SetPosition(next);
      if (Distance(next, {target.x, target.y, 0}) < ARRIVED) {
        // The rest (or at least this frame) passes before the next way point: one way point,
        // or two on one spot, never spin within a frame.
        if (attackType == AttackType::AutoMove) {
          co_await Wait(movingIdle);
        }
        // Wraps round to the first way point: with three points, index 2 is followed by 0.
        // HitAndRun gets here without resting and waits for the next frame below.
        currentMovingPoint = (currentMovingPoint + 1) % int(worldMovingPoints.size());
        if (attackType == AttackType::AutoMove) {
          continue;
        }
      }
    }
    co_await NextFrame();
  }
}

// Repeats wind-up, shot and pause. It is not ended by a block character's death: it idles on
// `isDead` and shoots again after AfterDeath clears the flag.
Routine BossA1::FireCo() {
  co_await Wait(FIRST_SHOT_DELAY);
  while (true) {
    while (isDead) {
      co_await NextFrame();
    }
    while (isFreeze) {
      co_await NextFrame();
    }
    // Stops way-point roaming during the wind-up. The following types do not look at `moving` and
    // keep sliding.
    moving = false;
    SetTrigger("Attack");
    co_await Wait(syncDelay);
    Sound::PlayIfPresent(Sound::Others::Boss2, SOUND_VOLUME);
    Fire(firePoint1.Get());
    if (doubleBullet) {
      Fire(firePoint2.Get());
    }
    moving = true;
    // HitAndRun roams for 2 seconds and then stands until the next shot. With a fireDelay of 3 and
    // a syncDelay of 0.5, shots come about 4.5 seconds apart: 0.5 of wind-up, 2 of roaming, 2 of
    // standing.
    if (attackType == AttackType::HitAndRun) {
      co_await Wait(HIT_AND_RUN_ROAM);
      moving = false;
      co_await Wait(fireDelay - 1);
    } else {
      co_await Wait(fireDelay);
    }
  }
}

// Does nothing when the projectile's name is empty or unknown, as after a switch to an empty
// newBullet. A missing fire point makes the shot leave from the boss itself.
void BossA1::Fire(const GameObject* from) {
  if (bullet.empty() || !world().templates().Has(bullet)) {
    return;
  }
  const Vec3 at = from ? from->Position() : gameObject()->Position();
  GameObject* copy = world().Instantiate(bullet, at);
  if (Bullet* shot = copy ? copy->GetComponent<Bullet>() : nullptr) {
    shot->Init(bulletSpeed, cannonTr.Get(), bulletDirection, nEW_BULLET_TYPE);
  }
}

// Runs once per death, after MMMOnHit has set `isDead`. The rubies are paid before the outcome is
// chosen, so a first form, a last form and a block character each pay them.
Routine BossA1::GetGem() {
  const std::string gem = TemplateOf(&MonoUtils::BonusGem);
  if (!gem.empty() && world().templates().Has(gem)) {
    world().Instantiate(gem);
  }
  co_await Wait(REWARD_DELAY);
  CurrencyController::CreditBalance(REWARD_RUBIES);
  MainController* session = MainController::instance.Get();
  // Only a real boss turns into the second form: a block character dying on a level that has
  // one goes down and comes back like any other.
  // A second form the game cannot make would leave the level with no boss to beat: the death
  // then wins.
  const bool transforms = isBoss && session && !session->isSpawnedBossBienHinh &&
                          world().templates().Has(session->attacks.SpawnOtherBoss);
  if (!transforms) {
    if (isBoss && session) {
      session->OnWin();
    }
    moving = false;
    if (Animator* animator = anim.Get()) {
      // Clears a "Hurt" still pending from the last hit so that it cannot compete with "Die".
      animator->ResetTrigger("Hurt");
    }
    SetTrigger("Die");
    Timer::Schedule(this, AFTER_DEATH_DELAY, [this] { AfterDeath(); });
    co_return;
  }
  // Ends the roaming and the shooting. This has to come before BienHinhCo is started, or the
  // change of form would be stopped as well.
  StopAllRoutines();
  world().StartRoutine(this, BienHinhCo());
}

// A block character is revived in place of being destroyed. Its routines were left running, so
// clearing `isDead` and setting `moving` is enough to bring both back. Its hearts return with
// Refill(1), and it starts again from its home position.
void BossA1::AfterDeath() {
  if (isBoss) {
    world().Destroy(gameObject());
    return;
  }
  isDead = false;
  hearts.Refill(1);
  gameObject()->SetPosition(HomePosition());
  SetTrigger("reset");
  moving = true;
  SetContactArea(true);
  if (GameObject* halo = haoQuang.Get()) {
    halo->SetActive(true);
  }
}

// Plays the change, makes the second form where the first one stands, hands over the level's
// settings and removes the first form. The form's name is read and checked again because the
// session could have changed during the waits.
Routine BossA1::BienHinhCo() {
  co_await Wait(MORPH_DELAY);
  SetTrigger("bien-hinh");
  co_await Wait(MORPH_TIME);
  MainController* session = MainController::instance.Get();
  const std::string form = session ? session->attacks.SpawnOtherBoss : std::string();
  GameObject* second = form.empty() || !world().templates().Has(form)
                           ? nullptr
                           : world().Instantiate(form, gameObject()->Position());
  BossA1* next = second ? second->GetComponent<BossA1>() : nullptr;
  if (next) {
    // The new form's Start() builds its hearts from `health` and takes its place from the way
    // points, so the settings are copied straight after it is made.
    next->health = health;
    next->movingSpeed = movingSpeed;
    next->worldMovingPoints = worldMovingPoints;
    next->movingIdle = movingIdle;
    next->bulletSpeed = bulletSpeed;
    next->fireDelay = fireDelay;
  }
  if (session) {
    session->isSpawnedBossBienHinh = true;
  }
  // Start() puts a boss on its first way point. The old place is therefore noted now and given to
  // the second form a frame later, so that it takes over where the first form stood.
  const Vec3 here = gameObject()->Position();
  co_await NextFrame();
  if (second) {
    second->SetPosition(here);
  }
  world().Destroy(gameObject());
}

// CanBeHit reads this same flag, so a block character that is down also reports that it cannot be
// struck.
void BossA1::SetContactArea(bool on) {
  if (Collider* area = gameObject()->GetComponent<Collider>()) {
    area->enabled = on;
  }
}

void BossA1::SetTrigger(const std::string& name) {
  if (Animator* animator = anim.Get()) {
    animator->SetTrigger(name);
  }
}
