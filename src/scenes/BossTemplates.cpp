/*
 * Builds bosses and the objects that go with them, one builder per template name, and hands the
 * builders to the registry. The three creatures share BuildCreature and then differ by the fields
 * their own builder sets. Objects refer to one another by template name, not by pointer: a boss
 * holds the names of its bullets, a rocket the name of its cage, and MonoUtils the names of the
 * effects. A name put in such a field has to be registered in RegisterBossTemplates as well.
 */
#include "scenes/BossTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "bosses/BossA1.h"
#include "bosses/Bullet.h"
#include "bosses/FollowBoss.h"
#include "bosses/HurtFlashEffect.h"
#include "bosses/MeshRenderer.h"
#include "bosses/Rocket.h"
#include "bosses/RocketManager.h"
#include "chain/MonoUtils.h"
#include "chain/TemplateKinds.h"
#include "engine/Contacts.h"
#include "scenes/BossLooks.h"
#include "scenes/CreatureKit.h"
#include "scenes/Particles.h"

namespace {

constexpr const char* BULLET = "BossBullet";
constexpr const char* BOUNCING_BULLET = "BossBulletBounce";
constexpr const char* ROCKET = "Rocket";
constexpr const char* ROCKET_CAGE = "RocketCage";
constexpr const char* HIT_EFFECT = "HieuUngBoss";
constexpr const char* REWARD_EFFECT = "BonusGem";
constexpr const char* CANNON_HIT = "TrungCannon";
constexpr const char* FIRE_HIT = "Boss2FireHit";
constexpr const char* BOSS_INTRO = "LevelBoss";
// The intro stands over the middle of the board until the boss comes.
constexpr Vec3 INTRO_PLACE{0, 1, -3};

// The reward shows high on the board, over the chains.
constexpr Vec3 REWARD_PLACE{0, 3.5f, -2};
// The creature is drawn in front of the chain balls it roams over.
constexpr float CREATURE_DEPTH = -0.5f;

using Style = BossCreatureView::Style;

// One size drives the whole creature: it is the radius of the contact circle and the scale of the
// view, and the heart row and fire points are placed by it, so they stay together when it changes.
struct CreatureSetup {
  const char* name;
  Style style;
  float size;
  int hearts;
};

// A creature with a contact area, an animator, a flashing renderer, its hearts and look.
BossA1* BuildCreature(World& world, const CreatureSetup& setup) {
  GameObject* obj = world.CreateObject(setup.name);
  obj->tag = "Boss";
  Collider::AddCircle(*obj, setup.size);
  // The 0.5 seconds are the length of the ATTACK state, after which the controller goes on to
  // RECOIL by itself.
  obj->AddComponent<Animator>(CreatureKit::CreatureAnimation(0.5f));
  obj->AddComponent<MeshRenderer>();
  obj->AddComponent<HurtFlashEffect>();
  auto* boss = obj->AddComponent<BossA1>();
  // The hearts hang from the creature, 0.55 above the edge of its contact circle: at size 0.75
  // they sit 1.3 over its centre.
  boss->HUD.Reset(BuildHeartDisplay(world, *obj, setup.hearts, {0, setup.size + 0.55f, 0}));
  // Both fire points are children of the creature and move with it. At size 0.75 they lie at x
  // -0.2625 and 0.2625, y -0.6, just inside the lower edge of the contact circle.
  for (const auto& [field, x] :
       {std::pair{&BossA1::firePoint1, -0.35f}, std::pair{&BossA1::firePoint2, 0.35f}}) {
    GameObject* point =
        world.CreateObject(field == &BossA1::firePoint1 ? "FirePoint1" : "FirePoint2", obj);
    point->SetLocalPosition({x * setup.size, -0.8f * setup.size, 0});
    (boss->*field).Reset(point);
  }
  auto* view = obj->AddComponent<BossCreatureView>(setup.style);
  view->size = setup.size;
  view->sortOffset = CREATURE_DEPTH;
  return boss;
}

// The first form: roams its way points and recolours the balls its shots touch; from the
// eighth hit it hits and runs and its shots ice balls.
GameObject* BuildBossA1(World& world) {
  BossA1* boss = BuildCreature(world, {BOSS_A1, Style::Gloomcap, 0.75f, 3});
  boss->bullet = BULLET;
  boss->nEW_BULLET_TYPE = NEW_BULLET_TYPE::ChangeBallColor;
  boss->changeAttackAfterHits = 8;
  boss->newAttackType = AttackType::HitAndRun;
  boss->newBullet = BOUNCING_BULLET;
  return boss->gameObject();
}

// The second form: shadows the cannon and drops two icing shots that bounce once.
GameObject* BuildSecondForm(World& world) {
  BossA1* boss = BuildCreature(world, {BOSS_A1_SECOND_FORM, Style::Tyrant, 0.85f, 3});
  boss->attackType = AttackType::FollowPlayer;
  boss->bullet = BOUNCING_BULLET;
  boss->doubleBullet = true;
  boss->bulletDirection = BulletDirection::TopDown;
  boss->nEW_BULLET_TYPE = NEW_BULLET_TYPE::IceCover;
  return boss->gameObject();
}

// Built on the same BossA1 component, with isBoss off and a single heart. It keeps the "Boss" tag
// that BuildCreature sets, but is registered under a kind of its own, BLOCK_CHARACTER.
GameObject* BuildBlockCharacter(World& world) {
  BossA1* boss = BuildCreature(world, {BLOCK_CHAR, Style::Block, 0.55f, 1});
  boss->isBoss = false;
  boss->bullet = BULLET;
  GameObject* halo = world.CreateObject("HaoQuang", boss->gameObject());
  halo->AddComponent<HaloView>()->radius = 0.5f;
  boss->haoQuang.Reset(halo);
  return boss->gameObject();
}

// Boss shots hit the cannon as fire does.
GameObject* BuildBullet(World& world, const char* name, bool bouncing) {
  // Both bullet templates come from here and differ in the name and the bouncing flag.
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Boss2Fire";
  Collider::AddCircle(*obj, 0.2f);
  obj->AddComponent<Bullet>()->bouncing = bouncing;
  obj->AddComponent<BulletView>()->sortOffset = -0.6f;
  return obj;
}

// Tagged as a ball, so the boss counts it as a hit; it carries no ball, so the chains ignore
// it.
GameObject* BuildRocket(World& world) {
  GameObject* obj = world.CreateObject(ROCKET);
  obj->tag = "Sphere";
  Collider::AddCircle(*obj, 0.25f);
  // The rocket carries the cage's template name, so the cage is not built along with it.
  obj->AddComponent<Rocket>()->cageFX = ROCKET_CAGE;
  obj->AddComponent<RocketView>()->sortOffset = -0.6f;
  return obj;
}

GameObject* BuildRocketCage(World& world) {
  GameObject* obj = world.CreateObject(ROCKET_CAGE);
  obj->AddComponent<FollowBoss>();
  // The start time is read from the world's clock at build time, so each cage carries its own.
  obj->AddComponent<CageView>()->born = world.Time();
  return obj;
}

GameObject* BuildRocketManager(World& world) {
  GameObject* obj = world.CreateObject(ROCKET_MANAGER);
  obj->AddComponent<RocketManager>()->Rocket = ROCKET;
  return obj;
}

GameObject* BuildHitEffect(World& world) {
  ParticleBurst stars = ParticleBurst::Dots(12, 2.0f, 4.5f, 0.2f, Color::Rgb(0xFFF3A0));
  stars.whiten = 0.6f;
  return BuildParticleEffect(
      world, HIT_EFFECT,
      {ParticleBurst::Ring(0.4f, 1.8f, 0.25f, {1, 1, 1, 0.9f}), stars,
       ParticleBurst::Dots(6, 0.5f, 1.5f, 0.35f, Color::Rgb(0xFF7A9A, 0.8f))});
}

GameObject* BuildRewardEffect(World& world) {
  ParticleBurst rubies = ParticleBurst::Dots(30, 2.0f, 5.0f, 0.28f, Color::Rgb(0xE0115F));
  rubies.gravity = 3;
  rubies.lifeMin = 0.8f;
  rubies.lifeMax = 1.4f;
  rubies.whiten = 0.4f;
  GameObject* obj =
      BuildParticleEffect(world, REWARD_EFFECT,
                          {ParticleBurst::Ring(0.5f, 3.5f, 0.5f, Color::Rgb(0xFF6FA0)), rubies,
                           ParticleBurst::Dots(14, 0.5f, 2.0f, 0.14f, Color::Rgb(0xFFFFFF))});
  // Unlike the other particle effects here, this one sets its own place instead of leaving that to
  // whoever creates it.
  obj->SetPosition(REWARD_PLACE);
  return obj;
}

GameObject* BuildCannonHit(World& world) {
  ParticleBurst sparks = ParticleBurst::Dots(18, 2.5f, 5.5f, 0.2f, Color::Rgb(0xFFB347));
  sparks.gravity = 4;
  return BuildParticleEffect(world, CANNON_HIT,
                             {ParticleBurst::Ring(0.4f, 2.2f, 0.3f, Color::Rgb(0xFF6A3A)), sparks});
}

GameObject* BuildFireHit(World& world) {
  ParticleBurst smoke = ParticleBurst::Dots(8, 0.4f, 1.2f, 0.5f, Color::Rgb(0x4A4040, 0.6f));
  // Negative, against the positive gravity of the sparks and rubies, so the smoke is pushed the
  // opposite way.
  smoke.gravity = -0.5f;
  smoke.sizeEnd = 0.9f;
  return BuildParticleEffect(world, FIRE_HIT, {smoke});
}

GameObject* BuildBossIntro(World& world) {
  GameObject* obj = world.CreateObject(BOSS_INTRO);
  obj->SetPosition(INTRO_PLACE);
  auto* view = obj->AddComponent<BossIntroView>();
  view->born = world.Time();
  // The intro needs no one to remove it: its lifetime is the view's own `seconds`, so a change of
  // that duration carries over to the removal.
  world.Destroy(obj, view->seconds);
  return obj;
}

}  // namespace

// The three creatures are registered with a kind, the rest by name and builder alone. The bullets
// go through lambdas because a builder is given nothing but the world, while BuildBullet also
// needs the name and the bounce flag.
void RegisterBossTemplates(TemplateRegistry& templates) {
  templates.Register(BOSS_A1, BuildBossA1, {TemplateKinds::BOSS, {}});
  templates.Register(BOSS_A1_SECOND_FORM, BuildSecondForm, {TemplateKinds::BOSS, {}});
  templates.Register(BLOCK_CHAR, BuildBlockCharacter, {TemplateKinds::BLOCK_CHARACTER, {}});
  templates.Register(BULLET, [](World& w) { return BuildBullet(w, BULLET, false); });
  templates.Register(BOUNCING_BULLET,
                     [](World& w) { return BuildBullet(w, BOUNCING_BULLET, true); });
  templates.Register(ROCKET, BuildRocket);
  templates.Register(ROCKET_CAGE, BuildRocketCage);
  templates.Register(ROCKET_MANAGER, BuildRocketManager);
  templates.Register(HIT_EFFECT, BuildHitEffect);
  templates.Register(REWARD_EFFECT, BuildRewardEffect);
  templates.Register(CANNON_HIT, BuildCannonHit);
  templates.Register(FIRE_HIT, BuildFireHit);
  templates.Register(BOSS_INTRO, BuildBossIntro);
}

// The fields receive names, not objects. Both sides use the same constants, so an effect renamed
// there stays in step with its registration.
void FillBossTemplateNames(MonoUtils& utils) {
  utils.HieuUngBoss = HIT_EFFECT;
  utils.BonusGem = REWARD_EFFECT;
  utils.TrungCannon = CANNON_HIT;
  utils.boss2FireHit = FIRE_HIT;
  utils.levelboss = BOSS_INTRO;
}
