/*
 * Builds the cannon, the board's bounding box, the rail and the character, and registers each
 * builder under its template name. The cannon is one root with children: the base, two ball seats,
 * the body that takes presses and shoots, and a separate contact area. The shooter on the body is
 * wired to the press relay and to the seats, which is why those are created before it.
 */
#include "scenes/CannonTemplates.h"

#include "engine/Contacts.h"
#include "engine/Input.h"
#include "engine/Skeleton.h"
#include "scenes/CannonView.h"
#include "scenes/StandBesideCannon.h"
#include "session/BallShooter.h"
#include "session/Bound.h"
#include "session/CannonMain.h"
#include "session/Ctr_Green.h"
#include "session/UIEvent.h"

namespace {

// The current ball sits in the mouth, the next one in the breech behind the hub.
constexpr Vec3 MOUTH_SEAT{0, 0.95f, 0};
constexpr Vec3 BREECH_SEAT{0, -0.45f, 0};
// Presses this near the cannon's centre swap the balls instead of firing.
constexpr float BODY_TOUCH_RADIUS = 0.8f;
constexpr float HIT_AREA_RADIUS = 0.7f;
// Behind the cannon and the balls.
constexpr float RAIL_DEPTH = 0.2f;
constexpr Vec3 CREW_OFFSET{-1.45f, -0.3f, 0};
// Authored lengths of the character's animations, seconds.
constexpr float CREW_FIRE_LENGTH = 0.45f;
// CrewView paces its recoil, bob and cheer by the same 0.45, 1.6 and 0.9 seconds, so a length
// changed here has to change there too.
constexpr float CREW_IDLE_LENGTH = 1.6f;
constexpr float CREW_WIN_LENGTH = 0.9f;

GameObject* BuildCannonRoot(World& world) {
  GameObject* root = world.CreateObject(CANNON_ROOT);
  root->SetPosition(DEFAULT_CANNON_POSITION);

  world.CreateObject("CannonBG", root)->AddComponent<CannonBaseView>();

  // The seats hang from the root, not the body, and follow the root as it moves. With the root at
  // its default y of -6.5, the mouth lies at -5.55 and the breech at -6.95.
  GameObject* mouth = world.CreateObject("Slot0", root);
  mouth->SetLocalPosition(MOUTH_SEAT);
  GameObject* breech = world.CreateObject("Slot1", root);
  breech->SetLocalPosition(BREECH_SEAT);

  GameObject* body = world.CreateObject("Cannon", root);
  auto* touch = body->AddComponent<PointerTarget>();
  touch->radius = BODY_TOUCH_RADIUS;
  auto* relay = body->AddComponent<UIEvent>();
  auto* shooter = body->AddComponent<BallShooter>();
  shooter->uiEvent.Reset(relay);
  shooter->slots[0].transform.Reset(mouth);
  shooter->slots[1].transform.Reset(breech);
  body->AddComponent<CannonView>();

  GameObject* hitArea = world.CreateObject("CannonMain", root);
  // ReadCreaturePose looks up this tag to find where a creature's eyes should turn.
  hitArea->tag = "Cannon";
  Collider::AddCircle(*hitArea, HIT_AREA_RADIUS);
  hitArea->AddComponent<CannonMain>();
  return root;
}

GameObject* BuildBound(World& world) {
  GameObject* obj = world.CreateObject(CANNON_BOUND);
  obj->tag = "Bound";
  Collider::AddBox(*obj, Bound::HALF_SIZE);
  obj->AddComponent<Bound>();
  return obj;
}

GameObject* BuildRail(World& world) {
  GameObject* obj = world.CreateObject(CANNON_RAIL);
  obj->SetPosition({0, DEFAULT_CANNON_POSITION.y, RAIL_DEPTH});
  obj->AddComponent<CannonRailView>();
  return obj;
}

GameObject* BuildCrew(World& world) {
  GameObject* obj = world.CreateObject(CANNON_CREW);
  obj->SetPosition(DEFAULT_CANNON_POSITION + CREW_OFFSET);
  auto* skeleton = obj->AddComponent<SkeletonAnimation>();
  skeleton->lengths = {
      {"ban", CREW_FIRE_LENGTH}, {"idle", CREW_IDLE_LENGTH}, {"win", CREW_WIN_LENGTH}};
  // Track 0 is the one CrewView reads its pose from.
  skeleton->SetAnimation(0, "idle", true);
  obj->AddComponent<Ctr_Green>();
  obj->AddComponent<StandBesideCannon>()->offset = CREW_OFFSET;
  obj->AddComponent<CrewView>();
  return obj;
}

}  // namespace

void RegisterCannonTemplates(TemplateRegistry& templates) {
  templates.Register(CANNON_ROOT, BuildCannonRoot);
  templates.Register(CANNON_BOUND, BuildBound);
  templates.Register(CANNON_RAIL, BuildRail);
  templates.Register(CANNON_CREW, BuildCrew);
}
