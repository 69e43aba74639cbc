/*
 * Turns four small tables of places and timings into scenery templates, one for each row. The
 * registered function builds the root object under the row's name, hands the row's values to the
 * boss components that move, turn or switch things, and adds the views that draw them. Parts that
 * must move or turn apart from the root become child objects. To add another piece of a known
 * kind, add a row to its table; the registration loops pick it up.
 */
#include "scenes/SceneryTemplates.h"

#include <string>

#include "bosses/DontRotate.h"
#include "bosses/EchMap.h"
#include "bosses/LootAtBoss.h"
#include "bosses/MovingEme.h"
#include "bosses/MovingPlatform.h"
#include "bosses/TatHienVatChan.h"
#include "chain/TemplateKinds.h"
#include "engine/Skeleton.h"
#include "scenes/SceneryLooks.h"

namespace {

// Scenery lies on the board, behind the balls.
constexpr float SCENERY_DEPTH = 0.5f;
// Seconds in one walk loop. BeetleView::Draw divides the track time by the same 0.6, so change
// both together or the legs no longer swing exactly one wave in a loop.
constexpr float WALK_CYCLE = 0.6f;

// Replaces whatever z the point had: (-2.8, -4.5, 0) becomes (-2.8, -4.5, 0.5).
Vec3 OnBoard(const Vec3& p) {
  return {p.x, p.y, SCENERY_DEPTH};
}

// Rows with twoPoints set pass {} as the third point, which becomes (0, 0, 0.5). Clearing the flag
// on such a row therefore calls for a real third point as well.
WalkPoints Walk(const Vec3& a, const Vec3& b, const Vec3& c, bool twoPoints) {
  return {OnBoard(a), OnBoard(b), OnBoard(c), twoPoints};
}

// A beetle that walks its points without stopping.
struct Walker {
  const char* name;
  WalkPoints points;
  float speed;
  bool flipLeavingPos2;
};

// A lily pad drifting between its points with a small frog on it.
struct Drifter {
  const char* name;
  WalkPoints points;
  float speed;
};

// A stone gate hidden `a` seconds, then standing `b` seconds.
struct Gate {
  const char* name;
  Vec3 at;
  int a, b;
};

// A lookout post whose spyglass follows the boss.
struct Lookout {
  const char* name;
  Vec3 at;
};

// Placed for the boss arenas, whose track runs round the board's edge and leaves the field
// between the cannon and the boss open.
const Walker WALKERS[] = {
    {"Eme_Bottom", Walk({-2.8f, -4.5f}, {-1.0f, -4.5f}, {}, true), 0.6f, false},
    {"Eme_Field", Walk({1.0f, -4.6f}, {2.8f, -4.6f}, {1.9f, -3.6f}, false), 0.5f, true},
};

const Drifter DRIFTERS[] = {
    {"Pad_Left", Walk({-2.6f, -3.2f}, {-2.6f, -4.8f}, {}, true), 0.3f},
    {"Pad_Right", Walk({2.6f, -3.2f}, {2.6f, -4.8f}, {1.5f, -4.0f}, false), 0.3f},
};

// Both rows add up to 5 seconds, split 2 + 3 on the left and 3 + 2 on the right.
const Gate GATES[] = {
    {"Gate_Left", {-2.5f, -0.3f}, 2, 3},
    {"Gate_Right", {2.5f, -0.3f}, 3, 2},
};

const Lookout LOOKOUTS[] = {
    {"Lookout_Left", {-3.7f, 6.2f}},
    {"Lookout_Right", {4.2f, 5.6f}},
};

GameObject* BuildWalker(World& world, const Walker& walker) {
  GameObject* obj = world.CreateObject(walker.name);
  obj->SetPosition(walker.points.pos1);
  auto* skeleton = obj->AddComponent<SkeletonAnimation>();
  skeleton->lengths = {{"walk", WALK_CYCLE}};
  // The animation name has to match the key in lengths, which is where its duration is given.
  skeleton->SetAnimation(0, "walk", true);
  auto* eme = obj->AddComponent<MovingEme>();
  eme->points = walker.points;
  // Set to the second point although the object is placed on the first; the drifters do the same.
  eme->startPos = walker.points.pos2;
  eme->speed = walker.speed;
  eme->Flix_Pos2 = walker.flipLeavingPos2;
  obj->AddComponent<BeetleView>();
  return obj;
}

GameObject* BuildDrifter(World& world, const Drifter& drifter) {
  GameObject* obj = world.CreateObject(drifter.name);
  obj->SetPosition(drifter.points.pos1);
  auto* platform = obj->AddComponent<MovingPlatform>();
  platform->points = drifter.points;
  platform->startPos = drifter.points.pos2;
  platform->speed = drifter.speed;
  obj->AddComponent<LilyPadView>();
  // As a child of the pad the frog travels with it. Its small negative z brings it in front of the
  // leaf.
  GameObject* frog = world.CreateObject("Frog", obj);
  frog->SetLocalPosition({0.05f, 0.08f, -0.01f});
  frog->AddComponent<EchMap>();
  frog->AddComponent<FrogView>();
  return obj;
}

GameObject* BuildGate(World& world, const Gate& gate) {
  GameObject* obj = world.CreateObject(gate.name);
  obj->SetPosition(OnBoard(gate.at));
  obj->AddComponent<GateBaseView>();
  // The stone is a child so that it can be shown and hidden by itself; the ground ring belongs to
  // the root and stays.
  GameObject* stone = world.CreateObject("VatChan", obj);
  stone->AddComponent<GateStoneView>();
  auto* rhythm = obj->AddComponent<TatHienVatChan>();
  rhythm->a = gate.a;
  rhythm->b = gate.b;
  // The component reaches the stone through this reference, not by the child's name.
  rhythm->VatChan.Reset(stone);
  return obj;
}

GameObject* BuildLookout(World& world, const Lookout& lookout) {
  GameObject* obj = world.CreateObject(lookout.name);
  obj->SetPosition(OnBoard(lookout.at));
  obj->AddComponent<LookoutPostView>();
  // The turning component sits on this child, so the post below keeps upright while the glass
  // turns on top of it.
  GameObject* glass = world.CreateObject("Spyglass", obj);
  glass->SetLocalPosition({0, 0.35f, 0});
  glass->AddComponent<LootAtBoss>();
  glass->AddComponent<SpyglassView>();
  // The pennant rides on the turning spyglass but always hangs upright.
  GameObject* pennant = world.CreateObject("Pennant", glass);
  // Lies 0.3 behind the pivot on the spyglass's own axis, past its near end at 0.15, so the
  // pennant's place circles as the glass turns.
  pennant->SetLocalPosition({0, -0.3f, 0});
  pennant->AddComponent<DontRotate>();
  pennant->AddComponent<PennantView>();
  return obj;
}

}  // namespace

void RegisterSceneryTemplates(TemplateRegistry& templates) {
  const TemplateInfo info{TemplateKinds::SCENERY, {}};
  for (const Walker& walker : WALKERS) {
    // The row is captured by value, so the registered function holds its own copy. Its name
    // pointer stays good because it points to a string literal.
    templates.Register(
        walker.name, [walker](World& w) { return BuildWalker(w, walker); }, info);
  }
  for (const Drifter& drifter : DRIFTERS) {
    templates.Register(
        drifter.name, [drifter](World& w) { return BuildDrifter(w, drifter); }, info);
  }
  for (const Gate& gate : GATES) {
    templates.Register(
        gate.name, [gate](World& w) { return BuildGate(w, gate); }, info);
  }
  for (const Lookout& lookout : LOOKOUTS) {
    templates.Register(
        lookout.name, [lookout](World& w) { return BuildLookout(w, lookout); }, info);
  }
}
