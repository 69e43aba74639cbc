/*
 * Builds the dangers of boss levels: the ball thrower, two kinds of tower, two flowers, their
 * shots and the burst of a hit. RegisterHazardTemplates binds each builder to a name from the
 * header. The two hazard boards then instantiate their towers or flowers by those names while they
 * are being built, so the registry must hold them by then. Shared builders take the differing
 * parts as a template parameter or argument, and the matching views do the painting. Several
 * lengths and offsets here have counterparts in those views and must change together with them.
 */
#include "scenes/HazardTemplates.h"

#include "bosses/Boss1.h"
#include "bosses/Boss3.h"
#include "bosses/FireTower.h"
#include "bosses/Flowerboster.h"
#include "bosses/Flowerdan.h"
#include "bosses/HoaBooter.h"
#include "bosses/SpentShot.h"
#include "chain/MonoUtils.h"
#include "chain/TemplateKinds.h"
#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "engine/Skeleton.h"
#include "scenes/BoardView.h"
#include "scenes/HazardViews.h"
#include "scenes/Particles.h"
#include "scenes/ShotTrail.h"
#include "shell/Sound.h"

namespace {

// Shots and flower shots are a little smaller than a ball to the touch.
constexpr float SHOT_RADIUS = 0.22f;
constexpr float FLOWER_SHOT_RADIUS = 0.3f;
// Where balls leave the thrower, below its chute.
constexpr Vec3 THROWER_MOUTH{0, -1.0f, 0};
// A tower's muzzle tip and a point further along it, straight up before the tower is turned.
constexpr Vec3 TOWER_MUZZLE{0, 0.85f, 0};
constexpr Vec3 TOWER_AIM{0, 1.85f, 0};
// The flower's shots leave from its face.
constexpr Vec3 FLOWER_MOUTH{0, -0.1f, 0};
// FlowerView::Draw opens and closes the petals over 0.6 seconds of its own. If this were shorter,
// the petals would snap shut from half open; if longer, they would rest closed before the track
// ends.
constexpr float FLOWER_BAN_LENGTH = 0.6f;
// Equal to the views' IDLE_CYCLE, so that one run of the track holds one whole sway of the flower.
constexpr float FLOWER_IDLE_LENGTH = 1.6f;
// A falling flower shot's marker sits at its bottom.
constexpr Vec3 FALLING_MARKER{0, -0.25f, 0};
constexpr float HOMING_SPEED = 2.5f;

// The hazard boards: their backdrop look, and the scenery in world units.
constexpr float BOARD_DEPTH = 1;
// Both look numbers serve the board builders and HazardBoardStyle, so the painted board and the
// style reported for its name stay the same.
constexpr int TOWER_BOARD_LOOK = 1;
constexpr int FLOWER_BOARD_LOOK = 2;
constexpr Vec3 ICE_TOWER_PLACES[] = {{4.5f, -4.3f, 0}, {-4.5f, 6.6f, 0}};
constexpr Vec3 FALLING_FLOWER_PLACE{4.5f, 6.5f, 0};
constexpr Vec3 HOMING_FLOWER_PLACE{-4.6f, 6.5f, 0};
// Both flowers settle their shots by the same numbers: the falling ones drift down and left
// to rest right of the cannon's line, the homing ones fly to the lower left; both spots are
// clear of the track and of the cannon.
constexpr float FLOWER_DELAY = 6;
constexpr float SETTLE_HEIGHT = -3.2f;
// Held constant, in units per second, this takes a shot from the flower's mouth at height 6.4 down
// to -3.2 in about 7.4 seconds. It drifts some 2.6 units to the left meanwhile, from x 4.5 to
// about 1.9. Changing the flower's place, this velocity or the settling height moves the resting
// spot.
constexpr Vec3 FALL_VELOCITY{-0.35f, -1.3f, 0};
constexpr Vec3 HOMING_TARGET{-3.6f, -3.5f, 0};

// "fire" plays the wind-up and recoil once and falls back to "idle".
std::shared_ptr<const AnimatorController> FiringAnimation(float fireLength) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("idle").AddState("fire", fireLength, "idle");
  c->OnTrigger("", "fire", "fire");
  return c;
}

// The offset is relative to the parent, so the child follows when the parent moves or turns. The
// muzzle points of a turning tower depend on this.
GameObject* AddChild(World& world, GameObject* parent, const char* name, const Vec3& local) {
  GameObject* child = world.CreateObject(name, parent);
  child->SetLocalPosition(local);
  return child;
}

GameObject* BuildBoss1(World& world) {
  GameObject* obj = world.CreateObject(BOSS1);
  // The state outlasts the throw by 0.4 seconds, which leaves room for the 0.35-second kick that
  // ThrowerView draws after the ball has left. The controller is built once and shared by all
  // throwers.
  static const auto animation = FiringAnimation(Boss1::THROW_DELAY + 0.4f);
  obj->AddComponent<Animator>(animation);
  auto* thrower = obj->AddComponent<Boss1>();
  thrower->fireTr.Reset(AddChild(world, obj, "FireTr", THROWER_MOUTH));
  obj->AddComponent<ThrowerView>();
  return obj;
}

// Kind picks the behaviour and must have the fields fireTr and directionPoint; look only picks the
// painting, so the caller has to pair the two.
template <class Kind>
GameObject* BuildTower(World& world, const char* name, TowerView::Kind look) {
  GameObject* obj = world.CreateObject(name);
  // A static in a function template exists once per Kind, so each kind of tower shares one
  // controller among its own. Its 0.5 seconds cover the 0.4-second recoil in TowerView.
  static const auto animation = FiringAnimation(0.5f);
  obj->AddComponent<Animator>(animation);
  auto* tower = obj->AddComponent<Kind>();
  tower->fireTr.Reset(AddChild(world, obj, "FireTr", TOWER_MUZZLE));
  // This point lies one unit beyond the muzzle on the same line through the tower's centre. The
  // difference of the two gives the throw direction however the tower is turned.
  tower->directionPoint.Reset(AddChild(world, obj, "DirectionPoint", TOWER_AIM));
  obj->AddComponent<TowerView>(look);
  return obj;
}

GameObject* BuildShot(World& world, const char* name, const char* tag, ShotView::Kind look) {
  GameObject* obj = world.CreateObject(name);
  // The tag is a separate argument because it can differ from the template name: the shot
  // registered as ICE_COVER_FIRE is tagged "IceFire".
  obj->tag = tag;
  Collider::AddCircle(*obj, SHOT_RADIUS);
  // ShotView reads the rest time of this component to fade the shot out. Flower shots are built
  // without it and keep their full strength.
  obj->AddComponent<SpentShot>();
  obj->AddComponent<ShotTrail>();
  obj->AddComponent<ShotView>(look);
  return obj;
}

// Plays its sound as the effect appears.
class EffectSound : public Behaviour {
 public:
  explicit EffectSound(Sound::Others sound) : sound_(sound) {}
  void Start() override { Sound::PlayIfPresent(sound_); }

 private:
  Sound::Others sound_;
};

// A fire or ice shot bursts on the ball it covers.
GameObject* BuildShotHit(World& world) {
  GameObject* obj = world.CreateObject(BOSS3_FIRE_HIT);
  ParticleBurst ring;
  ring.shape = ParticleBurst::Shape::Ring;
  ring.sizeStart = 0.3f;
  ring.sizeEnd = 1.4f;
  // Equal limits leave no spread, so the ring always lasts 0.3 seconds while it grows from 0.3 to
  // 1.4.
  ring.lifeMin = ring.lifeMax = 0.3f;
  ring.color = Color::Rgb(0xFFE9A0);
  ring.whiten = 0;
  ParticleBurst sparks;
  sparks.count = 14;
  sparks.speedMin = 1.5f;
  sparks.speedMax = 4;
  sparks.sizeStart = 0.2f;
  sparks.color = Color::Rgb(0xFFB347);
  sparks.whiten = 0.6f;
  // Copies the sparks as they stand, so every field the two share must be set above this line.
  // Only count and colour are then changed.
  ParticleBurst frost = sparks;
  frost.count = 8;
  frost.color = Color::Rgb(0xCFF4FF);
  auto* system = obj->AddComponent<ParticleSystem>();
  system->bursts = {ring, sparks, frost};
  obj->AddComponent<ParticleView>();
  obj->AddComponent<EffectSound>(Sound::Others::ChangeColor);
  return obj;
}

GameObject* BuildFlower(World& world, const char* name, const char* shot) {
  GameObject* obj = world.CreateObject(name);
  auto* skeleton = obj->AddComponent<SkeletonAnimation>();
  // The lengths are filled in before the first animation is started, so the track never starts
  // without a known length. The names must match the "ban" that FlowerView::Draw asks for.
  skeleton->lengths = {{"ban", FLOWER_BAN_LENGTH}, {"idle", FLOWER_IDLE_LENGTH}};
  skeleton->SetAnimation(0, "idle", true);
  AddChild(world, obj, "Danposi", FLOWER_MOUTH);
  auto* flower = obj->AddComponent<HoaBooter>();
  flower->skeletonAnimation.Reset(skeleton);
  // The shot is passed on as a template name. Apart from the flower's own name, it is all that
  // sets the two kinds of flower apart here.
  flower->BosterBullet = shot;
  flower->delayBeforeFiring = FLOWER_DELAY;
  flower->dixuong = SETTLE_HEIGHT;
  flower->velocity = FALL_VELOCITY;
  obj->AddComponent<FlowerView>();
  return obj;
}

template <class Kind>
Kind* BuildFlowerShot(World& world, const char* name, ShotView::Kind look) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Key";
  Collider::AddCircle(*obj, FLOWER_SHOT_RADIUS);
  auto* shot = obj->AddComponent<Kind>();
  obj->AddComponent<ShotTrail>();
  obj->AddComponent<ShotView>(look);
  // Returns the shot's own component so that the two callers can set what only their kind has: a
  // marker for the falling shot, a speed for the homing one.
  return shot;
}

GameObject* BuildFallingShot(World& world) {
  auto* shot = BuildFlowerShot<Flowerboster>(world, FLOWERBOSTER, ShotView::Kind::FallingFlower);
  shot->vitridung.Reset(AddChild(world, shot->gameObject(), "Vitridung", FALLING_MARKER));
  return shot->gameObject();
}

GameObject* BuildHomingShot(World& world) {
  auto* shot = BuildFlowerShot<Flowerdan>(world, FLOWERDAN, ShotView::Kind::HomingFlower);
  shot->speed = HOMING_SPEED;
  return shot->gameObject();
}

// Unlike an ordinary board, this one gets no BackgroundChanger and keeps the colours of its look
// in every world. HazardBoardStyle says the same with its false.
GameObject* BuildHazardBoard(World& world, const char* name, int look) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Quad";
  obj->SetPosition({0, 0, BOARD_DEPTH});
  obj->AddComponent<BoardView>(look);
  return obj;
}

void Stand(World& world, GameObject* board, const char* templateName, const Vec3& at) {
  // A piece that cannot be made is left out and the board stands without it. The position is set
  // again because the board itself lies at depth 1: taken as an offset from the board, a depth of
  // 0 would put the piece level with the backdrop instead of in front of it.
  if (GameObject* piece = world.Instantiate(templateName, at, Quat{}, board)) {
    piece->SetPosition(at);
  }
}

GameObject* BuildTowerBoard(World& world) {
  GameObject* board = BuildHazardBoard(world, TOWER_BOARD, TOWER_BOARD_LOOK);
  for (const Vec3& at : ICE_TOWER_PLACES) {
    Stand(world, board, FIRE_TOWER, at);
  }
  return board;
}

GameObject* BuildFlowerBoard(World& world) {
  GameObject* board = BuildHazardBoard(world, FLOWER_BOARD, FLOWER_BOARD_LOOK);
  // Created before the flowers because both are given a handle to it. As a child of the board it
  // goes away with the board.
  GameObject* target = world.CreateObject("FlowerTarget", board);
  target->SetPosition(HOMING_TARGET);
  // The flower made last holds the numbers both kinds of shot settle by; both carry them.
  for (const auto& [name, at] : {std::pair{FALLING_FLOWER, FALLING_FLOWER_PLACE},
                                 std::pair{HOMING_FLOWER, HOMING_FLOWER_PLACE}}) {
    // The check covers a failed instantiation. The component needs none, since BuildFlower adds a
    // HoaBooter to both kinds.
    if (GameObject* flower = world.Instantiate(name, at, Quat{}, board)) {
      flower->SetPosition(at);
      flower->GetComponent<HoaBooter>()->target.Reset(target);
    }
  }
  return board;
}

}  // namespace

// The order of these calls is free: the boards look up their towers and flowers when a board is
// built, not when it is registered.
void RegisterHazardTemplates(TemplateRegistry& templates) {
  templates.Register(BOSS1, BuildBoss1);
  templates.Register(BOSS3,
                     [](World& w) { return BuildTower<Boss3>(w, BOSS3, TowerView::Kind::Fire); });
  templates.Register(FIRE_TOWER, [](World& w) {
    return BuildTower<FireTower>(w, FIRE_TOWER, TowerView::Kind::Ice);
  });
  templates.Register(BOSS3_FIRE, [](World& w) {
    return BuildShot(w, BOSS3_FIRE, "Boss3Fire", ShotView::Kind::Fire);
  });
  templates.Register(ICE_COVER_FIRE, [](World& w) {
    return BuildShot(w, ICE_COVER_FIRE, "IceFire", ShotView::Kind::Ice);
  });
  templates.Register(BOSS3_FIRE_HIT, BuildShotHit);
  templates.Register(FALLING_FLOWER,
                     [](World& w) { return BuildFlower(w, FALLING_FLOWER, FLOWERBOSTER); });
  templates.Register(HOMING_FLOWER,
                     [](World& w) { return BuildFlower(w, HOMING_FLOWER, FLOWERDAN); });
  templates.Register(FLOWERBOSTER, BuildFallingShot);
  templates.Register(FLOWERDAN, BuildHomingShot);
  templates.Register(TOWER_BOARD, BuildTowerBoard, {TemplateKinds::BOARD, {}});
  templates.Register(FLOWER_BOARD, BuildFlowerBoard, {TemplateKinds::BOARD, {}});
}

// Covers just part of the header's names; the ice tower and the flowers are missing because the
// boards instantiate those through the constants themselves.
void FillHazardNames(MonoUtils& utils) {
  utils.boss1 = BOSS1;
  utils.boss3 = BOSS3;
  utils.boss3Fire = BOSS3_FIRE;
  utils.IceCoverFire = ICE_COVER_FIRE;
  utils.boss3FireHit = BOSS3_FIRE_HIT;
}

// A new hazard board has to be added in three places: this list, HazardBoardStyle and the
// registrations above. Left out here, it would still build but not be offered by BoardNames.
std::vector<std::string> HazardBoardNames() {
  return {TOWER_BOARD, FLOWER_BOARD};
}

std::optional<BoardView::Style> HazardBoardStyle(std::string_view name) {
  if (name == TOWER_BOARD) {
    // The false means that no background changer recolours the board, so the look's own colours
    // hold.
    return BoardView::Style{TOWER_BOARD_LOOK, false};
  }
  if (name == FLOWER_BOARD) {
    return BoardView::Style{FLOWER_BOARD_LOOK, false};
  }
  return std::nullopt;
}
