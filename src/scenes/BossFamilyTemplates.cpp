/*
 * Two tables, one of boss builds and one of projectiles, become templates in the registry, and the
 * same names go to the play scene's name fields. A boss is put together in one pass: skeleton and
 * renderers first, then the boss component, whose references are filled with child objects, then
 * contact circles, a mover for the kinds that walk, and the view. What differs between kinds comes
 * partly from the build row and partly from the record MemberOf returns for the kind. Projectiles
 * get a trail and a view, and those from the table also a tag and a contact circle.
 */
#include "scenes/BossFamilyTemplates.h"

#include <string>

#include "bosses/Boss1Plus_hit.h"
#include "bosses/BossMover.h"
#include "bosses/FamilyBoss.h"
#include "bosses/HurtFlashEffect.h"
#include "bosses/MeshRenderer.h"
#include "chain/MonoUtils.h"
#include "chain/TemplateKinds.h"
#include "engine/Contacts.h"
#include "engine/Skeleton.h"
#include "scenes/BossFamilyLooks.h"
#include "scenes/BossShotView.h"
#include "scenes/CreatureKit.h"
#include "scenes/ShotTrail.h"

namespace {

constexpr int HEARTS = 3;
constexpr Vec3 HEARTS_OFFSET{0, 1.35f, 0};
// Authored lengths of the creatures' animations, seconds.
constexpr float FIRE_LENGTH = 0.5f;
constexpr float HIT_LENGTH = 0.35f;
constexpr float TELEPORT_LENGTH = 0.5f;
constexpr float IDLE_LENGTH = 1.6f;
// The walking kinds' first walk and their rests at a stop.
constexpr float FIRST_WALK_SPEED = 1.5f;
constexpr float MIN_REST = 1.5f;
constexpr float MAX_REST = 3.0f;
constexpr float SHOT_RADIUS = 0.24f;

// How a kind's creature is laid out: its contact circle and where its hands throw from.
struct Build {
  BossKind kind;
  // Also sizes the protection ring, so it matters even for a kind that gets no body circle.
  float bodyRadius;
  Vec3 rightHand;  // fireTr1 (fireTr for Boss2)
  Vec3 leftHand;   // fireTr2
};

// One row registers one boss. Boss2 throws from a single point, so its two hands are given the
// same place.
constexpr Build BUILDS[] = {
    {BossKind::Boss1plus, 0.85f, {0.85f, -0.2f, 0}, {-0.85f, -0.2f, 0}},
    {BossKind::Boss2, 0.8f, {0, -0.55f, 0}, {0, -0.55f, 0}},
    {BossKind::Boss4, 0.85f, {0.6f, -0.45f, 0}, {-0.6f, -0.45f, 0}},
    {BossKind::Boss5, 0.8f, {0.7f, -0.3f, 0}, {-0.7f, -0.3f, 0}},
    {BossKind::Boss6, 0.9f, {0.9f, -0.25f, 0}, {-0.9f, -0.25f, 0}},
    {BossKind::Boss7, 0.85f, {0.35f, -0.7f, 0}, {-0.35f, -0.7f, 0}},
    {BossKind::Boss8, 0.85f, {1.0f, -0.1f, 0}, {-1.0f, -0.1f, 0}},
    {BossKind::Boss10, 0.8f, {0.7f, -0.55f, 0}, {-0.7f, -0.55f, 0}},
};

// Returns null for Boss2, Boss4, Boss6 and Boss7, which get no mover, so the caller has to test
// the result. A new walking kind needs its own case here, or it will silently stand still.
BossMover* AddMover(GameObject& obj, BossKind kind) {
  switch (kind) {
    case BossKind::Boss1plus:
      return obj.AddComponent<MovingBossTiki>();
    case BossKind::Boss5:
      return obj.AddComponent<MovingBoss5>();
    case BossKind::Boss8:
      return obj.AddComponent<MovingBoss8>();
    case BossKind::Boss10:
      return obj.AddComponent<MovingBoss10>();
    default:
      return nullptr;
  }
}

GameObject* Point(World& world, GameObject& owner, const char* name, const Vec3& at) {
  GameObject* point = world.CreateObject(name, &owner);
  point->SetLocalPosition(at);
  return point;
}

GameObject* BuildFamilyBoss(World& world, const Build& build) {
  const FamilyMember& member = MemberOf(build.kind);
  GameObject* obj = world.CreateObject(member.name);
  obj->tag = "Boss";
  auto* skeleton = obj->AddComponent<SkeletonAnimation>();
  // Both fire entries have the same length, so a kind that used one animation name for both hands
  // would still get 0.5 seconds.
  skeleton->lengths = {{member.fireRight, FIRE_LENGTH},
                       {member.fireLeft, FIRE_LENGTH},
                       {"bien", TELEPORT_LENGTH},
                       {"idle", IDLE_LENGTH}};
  // The test reads the first character: an empty name adds no entry, and the pointer itself must
  // not be null.
  if (*member.hitAnimation) {
    skeleton->lengths[member.hitAnimation] = HIT_LENGTH;
  }
  skeleton->SetAnimation(0, "idle", true);
  obj->AddComponent<MeshRenderer>();
  obj->AddComponent<HurtFlashEffect>();
  auto* boss = obj->AddComponent<FamilyBoss>(build.kind);
  // A boss gets either the pair of points or the single one, so code that throws must make the
  // same Alternates() choice before it reads them.
  if (member.Alternates()) {
    boss->fireTr1.Reset(Point(world, *obj, "fireTr1", build.rightHand));
    boss->fireTr2.Reset(Point(world, *obj, "fireTr2", build.leftHand));
  } else {
    boss->fireTr.Reset(Point(world, *obj, "fireTr", build.rightHand));
  }
  boss->HUD.Reset(BuildHeartDisplay(world, *obj, HEARTS, HEARTS_OFFSET));
  if (member.ring != FamilyMember::Ring::None) {
    GameObject* ring = world.CreateObject("Protect", obj);
    // The ring clears the body by 0.3: a body of 0.85 gets a ring of 1.15, in place of the view's
    // default of 1.1. It starts hidden, and the boss holds the reference through which it can be
    // shown.
    ring->AddComponent<ProtectRingView>()->radius = build.bodyRadius + 0.3f;
    ring->SetActive(false);
    boss->Protect.Reset(ring);
  }
  switch (member.hitRoute) {
    case FamilyMember::HitRoute::Contact:
      Collider::AddCircle(*obj, build.bodyRadius);
      break;
    case FamilyMember::HitRoute::HitAreas:
      // The mask and the body below it are struck apart.
      for (const auto& [name, at, radius] : {std::tuple{"HitHead", Vec3{0, 0.35f, 0}, 0.6f},
                                             std::tuple{"HitBody", Vec3{0, -0.55f, 0}, 0.45f}}) {
        GameObject* area = Point(world, *obj, name, at);
        // The circles overlap a little, so no gap is left between them: the head covers heights
        // -0.25 to 0.95 and the body -1.0 to -0.1.
        Collider::AddCircle(*area, radius);
        area->AddComponent<Boss1Plus_hit>();
      }
      break;
    case FamilyMember::HitRoute::Missile:
      break;  // only the session's missile reaches it
  }
  // The walking values are written over whatever the mover was constructed with, and a null mover
  // skips them.
  if (BossMover* mover = AddMover(*obj, build.kind)) {
    mover->speed = FIRST_WALK_SPEED;
    mover->minDelay = MIN_REST;
    mover->maxDelay = MAX_REST;
  }
  obj->AddComponent<FamilyBossView>();
  return obj;
}

GameObject* BuildShot(World& world, const std::string& name, BossShotView::Look look,
                      const char* tag) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = tag;
  Collider::AddCircle(*obj, SHOT_RADIUS);
  obj->AddComponent<ShotTrail>();
  obj->AddComponent<BossShotView>()->look = look;
  return obj;
}

// The name and tag are bare pointers that get copied into the template's lambda, so they must
// point at text that lives as long as the registry, as string literals do.
struct Shot {
  const char* name;
  BossShotView::Look look;
  // "Boss2Fire" slows the cannon it reaches; "IceFire" ices the chain balls it crosses.
  const char* tag;
};

constexpr Shot SHOTS[] = {
    {"boss2Fire", BossShotView::Look::VioletFlame, "Boss2Fire"},
    {"DanLua1", BossShotView::Look::Fireball, "Boss2Fire"},
    {"DanLua", BossShotView::Look::Ember, "Boss2Fire"},
    {"daulau", BossShotView::Look::Skull, "Boss2Fire"},
    {"danIce", BossShotView::Look::IceShard, "IceFire"},
    {"danBoss", BossShotView::Look::Spark, "Boss2Fire"},
};

}  // namespace

void RegisterBossFamilyTemplates(TemplateRegistry& templates) {
  // The lambda copies the row instead of holding the loop's reference, so it stays valid whenever
  // the registry calls it.
  for (const Build& build : BUILDS) {
    templates.Register(MemberOf(build.kind).name,
                       [build](World& w) { return BuildFamilyBoss(w, build); },
                       {TemplateKinds::BOSS, {}});
  }
  for (const Shot& shot : SHOTS) {
    templates.Register(shot.name,
                       [shot](World& w) { return BuildShot(w, shot.name, shot.look, shot.tag); });
  }
  // The missile is no shot at the cannon: no tag and no contact volume.
  templates.Register(BOSS2_MISSILE, [](World& w) {
    GameObject* obj = w.CreateObject(BOSS2_MISSILE);
    obj->AddComponent<ShotTrail>();
    obj->AddComponent<BossShotView>()->look = BossShotView::Look::Missile;
    return obj;
  });
}

// The boss names come from MemberOf, as they do at registration, so they cannot drift apart. The
// six projectile names are typed again here and must be kept equal to those in SHOTS by hand.
void FillBossFamilyNames(MonoUtils& utils) {
  utils.bossplus = MemberOf(BossKind::Boss1plus).name;
  utils.boss2 = MemberOf(BossKind::Boss2).name;
  utils.boss4 = MemberOf(BossKind::Boss4).name;
  utils.boss5 = MemberOf(BossKind::Boss5).name;
  utils.boss6 = MemberOf(BossKind::Boss6).name;
  utils.boss7 = MemberOf(BossKind::Boss7).name;
  utils.boss8 = MemberOf(BossKind::Boss8).name;
  utils.boss10 = MemberOf(BossKind::Boss10).name;
  utils.boss2Fire = "boss2Fire";
  utils.DanLua1 = "DanLua1";
  utils.DanLua = "DanLua";
  utils.daulau = "daulau";
  utils.danIce = "danIce";
  utils.danBoss = "danBoss";
  utils.boss2MissileHit = BOSS2_MISSILE;
}
