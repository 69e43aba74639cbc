/*
 * Reads a running world and the game's singletons into one JSON tree, which is returned or written
 * to a file. Small helpers convert single objects or lists, and Snapshot joins their results under
 * fixed keys, passing the boss and projectile arrays through AppendHazards before it stores them.
 * A missing singleton shows in different ways: session, cannon and map lose their key, store and
 * ads become null, and dialogs becomes an empty array. WriteSnapshot and WriteWaypointDump build
 * the tree first and share WriteJson for the file.
 */
#include "observe/Snapshot.h"

#include <fstream>
#include <string_view>

#include "bosses/BossA1.h"
#include "bosses/BossMover.h"
#include "bosses/Bullet.h"
#include "bosses/FamilyBoss.h"
#include "bosses/Rocket.h"
#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Animator.h"
#include "engine/Skeleton.h"
#include "observe/SnapshotHazards.h"
#include "session/AdmobController.h"
#include "session/BallShooter.h"
#include "session/CProgress.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "shell/ControlNames.h"
#include "shell/CurrencyController.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"
#include "shell/LevelButton.h"
#include "shell/LocalStore.h"
#include "shell/MapController.h"
#include "shell/Purchaser.h"
#include "shell/Toast.h"

namespace {

using Json = nlohmann::json;

// A bare [x, y, z] array without keys, so readers depend on this order.
Json Point(const Vec3& p) {
  return Json::array({p.x, p.y, p.z});
}

Json Points(const std::vector<Vec3>& points) {
  Json out = Json::array();
  for (const Vec3& p : points) {
    out.push_back(Point(p));
  }
  return out;
}

Json Ball(const Sphere& ball) {
  // The position belongs to the game object, while the other values come from the ball itself.
  const Vec3 p = ball.gameObject()->Position();
  return {
      {"type", ToString(ball.type)},
      {"hiddenType", ToString(ball.hiddenType)},
      {"status", ToString(ball.status)},
      {"x", p.x},
      {"y", p.y},
      {"z", p.z},
      {"pathIndex", ball.pathIndex},
      {"speed", ball.speed},
      {"direction", ball.direction()},
      {"isHeader", ball.isHeader()},
      {"iceLayer", ball.iceLayer},
      {"protectLayer", ball.protectLayer},
      {"isBallHasBooster", ball.isBallHasBooster},
      {"isAutoChangingColor", ball.isAutoChangingColor},
      {"willExplode", ball.willExplode},
  };
}

Json Boss(const BossA1& boss) {
  // The animator may be gone; `state` is then an empty string rather than null, so its type stays
  // the same.
  const Animator* anim = boss.anim.Get();
  return {
      {"template", boss.gameObject()->name},
      {"isBoss", boss.isBoss},
      {"position", Point(boss.gameObject()->Position())},
      {"heartRemain", boss.hearts.heartRemain},
      {"heartCount", boss.hearts.heartCount},
      {"isDead", boss.isDead},
      {"isFreeze", boss.isFreeze},
      {"hitCounter", boss.hitCounter},
      {"attackType", ToString(boss.attackType)},
      {"state", anim ? anim->CurrentStateName() : std::string()},
  };
}

// A fixed boss kind: where it stands in its teleport cycle, its ring, and its mover's walk.
Json Boss(const FamilyBoss& boss) {
  const GameObject& obj = *boss.gameObject();
  // Both components are optional: without a skeleton `animation` is an empty string, without a
  // mover `mover` is null.
  const auto* skeleton = obj.GetComponent<SkeletonAnimation>();
  const BossMover* mover = obj.GetComponent<BossMover>();
  return {
      {"template", obj.name},
      {"kind", MemberOf(boss.Kind()).name},
      {"isBoss", true},
      {"position", Point(obj.Position())},
      {"heartRemain", boss.hearts.heartRemain},
      {"heartCount", boss.hearts.heartCount},
      {"isDead", boss.isDead},
      {"positionIndex", boss.positionIndex},
      {"ringShown", boss.RingShown()},
      {"mover",
       mover ? Json{{"canmove", mover->canmove}, {"nextPos", Point(mover->nextPos)}} : Json()},
      {"animation", skeleton ? skeleton->GetCurrent(0) : std::string()},
  };
}

// The pointer type picks the Boss overload, so the entries differ in shape: `kind`, `ringShown`
// and `mover` come from a FamilyBoss, `isFreeze`, `hitCounter` and `attackType` from a BossA1. A
// reader has to check which keys are there.
Json Bosses(const World& world) {
  Json out = Json::array();
  for (const BossA1* boss : world.FindObjectsOfType<BossA1>()) {
    out.push_back(Boss(*boss));
  }
  for (const FamilyBoss* boss : world.FindObjectsOfType<FamilyBoss>()) {
    out.push_back(Boss(*boss));
  }
  return out;
}

// Here `kind` is a fixed label and `template` the object's name. The shots AppendHazards adds to
// the same array have no `template` and carry their name in `kind`.
Json Projectile(const char* kind, const GameObject& obj) {
  return {{"kind", kind},
          {"template", obj.name},
          {"position", Point(obj.Position())},
          {"tag", obj.tag}};
}

Json Projectiles(const World& world) {
  Json out = Json::array();
  for (const Bullet* bullet : world.FindObjectsOfType<Bullet>()) {
    out.push_back(Projectile("Bullet", *bullet->gameObject()));
  }
  for (const Rocket* rocket : world.FindObjectsOfType<Rocket>()) {
    out.push_back(Projectile("Rocket", *rocket->gameObject()));
  }
  // These shots are reached through the boss that holds them, not by a search for a component
  // type.
  for (const FamilyBoss* boss : world.FindObjectsOfType<FamilyBoss>()) {
    // The braces make a temporary list of copied references that lives until the loop ends, so
    // binding to its elements is valid.
    for (const Ref<GameObject>& shot : {boss->fire, boss->fire1, boss->fire2}) {
      // A reference without a live object is passed over, so a boss adds between zero and three
      // entries.
      if (const GameObject* obj = shot.Get()) {
        out.push_back(Projectile("BossShot", *obj));
      }
    }
  }
  return out;
}

Json Cannon(const BallShooter& cannon) {
  Json slots = Json::array();
  for (const Slot& slot : cannon.slots) {
    const Sphere* ball = slot.sphere.Get();
    // An empty slot is written as null instead of being skipped, so array positions match slot
    // positions: a ball followed by an empty slot gives [type, null].
    slots.push_back(ball ? Json(ToString(ball->type)) : Json());
  }
  const Vec3 root = cannon.Root().Position();
  return {
      {"type", ToString(cannon.type)},
      {"slots", std::move(slots)},
      {"slomotion", cannon.slomotion},
      {"x", root.x},
      {"y", root.y},
  };
}

Json Session(const MainController& session) {
  const CProgress* bar = session.progress.Get();
  // The score comes from its own singleton, not from the session. Without it `score` is 0, which
  // looks the same as a real score of zero.
  const ScoreNumber* score = ScoreNumber::instance.Get();
  return {
      {"level", session.level},
      {"status", MainController::StatusName(session.status)},
      {"isWin", session.isWin},
      {"score", score ? score->Number() : 0},
      {"progress",
       bar ? Json{{"current", bar->current}, {"stars", bar->GetReachedTarget()}} : Json()},
      {"numPaths", session.numPaths},
      {"numBallFallHoles", session.numBallFallHoles},
      {"numCompletePaths", session.numCompletePaths},
      {"numContinuousExplode", session.numContinuousExplode},
      {"numItems", session.numItems},
  };
}

Json DialogEntry(const Dialog& dialog) {
  Json entry = {{"type", DialogTypeName(dialog.dialogType)}};
  // Only the shop has a `tab` key; readers must not expect it on other dialogs.
  if (dialog.dialogType == DialogType::Shop) {
    entry["tab"] = dialog.ShownTab();
  }
  return entry;
}

// The open dialogs, the current one first, then the rest of the stack from the top down.
// Entries whose dialog is already gone are left out.
Json Dialogs() {
  Json entries = Json::array();
  const DialogController* manager = DialogController::instance.Get();
  if (!manager) {
    return entries;
  }
  // The current dialog is written even if the stack does not hold it.
  const Dialog* current = manager->current.Get();
  if (current) {
    entries.push_back(DialogEntry(*current));
  }
  // The back of the list is the top of the stack. With A, B, C from the bottom up and B current,
  // the result is B, C, A.
  for (auto entry = manager->dialogs.rbegin(); entry != manager->dialogs.rend(); ++entry) {
    const Dialog* dialog = entry->Get();
    // Comparing pointers keeps the current dialog from being listed a second time.
    if (dialog && dialog != current) {
      entries.push_back(DialogEntry(*dialog));
    }
  }
  return entries;
}

Json Controls(const World& world) {
  Json controls = Json::array();
  for (const Control& control : VisibleControls(world)) {
    // `x` and `y` are the centre, not a corner, and the half sizes are doubled: a half size of 30
    // by 10 gives width 60 and height 20.
    controls.push_back({{"name", control.name},
                        {"x", control.center.x},
                        {"y", control.center.y},
                        {"width", 2 * control.halfSize.x},
                        {"height", 2 * control.halfSize.y},
                        {"enabled", control.enabled}});
  }
  return controls;
}

Json Map(const MapController& map) {
  Json buttons = Json::array();
  // Without the parent object `buttons` stays empty, while the scroll values and `unlockLevel` are
  // still reported.
  if (const GameObject* parent = map.levelButtons.Get()) {
    for (const GameObject* child : parent->Children()) {
      // Only direct children are looked at, and those without a LevelButton are skipped, so an
      // array position is not a level number; use `level`.
      if (const auto* button = child->GetComponent<LevelButton>()) {
        buttons.push_back({{"level", button->level},
                           {"locked", button->IsLocked()},
                           {"stars", button->ShownStars()},
                           {"effect", bool(button->effect)}});
      }
    }
  }
  return {{"unlockLevel", map.unlockLevel},
          {"scroll", map.scroll},
          {"maxScroll", map.MaxScroll()},
          {"buttons", std::move(buttons)}};
}

Json Store() {
  const LocalStore* store = LocalStore::instance.Get();
  if (!store) {
    return Json();
  }
  // Null when no product is being bought, which `purchasing` passes on as a JSON null.
  const Product* purchasing = store->Purchasing();
  return {{"initialised", Purchaser::IsInitialized()},
          {"pending", store->PendingPurchases()},
          {"purchasing", purchasing ? Json(purchasing->definition.id) : Json()},
          {"sheet", store->SheetShowing()}};
}

Json ToastShowing() {
  const Toast* toast = Toast::instance.Get();
  // The text is reported only while the toast shows, so a message left over from an earlier one
  // reads as null.
  return toast && toast->isShowing ? Json(toast->messageText) : Json();
}

bool WriteJson(const Json& json, const std::filesystem::path& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // A failed open leaves the stream in its failed state, so the single check below covers opening,
  // writing and closing.
  if (out.is_open()) {
    out << json.dump(2) << '\n';
    // Closing flushes the buffer. An error that appears only then, such as a full disk, must be
    // known before the stream is checked.
    out.close();
  }
  if (!out) {
    if (error) {
      *error = file.string() + ": cannot be written";
    }
    return false;
  }
  return true;
}

// Each kind of ad: whether one has loaded and whether it is on screen; null without advertising.
Json Ads() {
  const AdmobController* ads = AdmobController::instance.Get();
  if (!ads) {
    return nullptr;
  }
  // A unit that does not exist reports false for both values, so it cannot be told from one that
  // exists but has neither loaded nor shown.
  auto kind = [](const AdUnit* ad) {
    return Json{{"loaded", ad && ad->IsLoaded()}, {"showing", ad && ad->IsShowing()}};
  };
  return {{"banner", kind(ads->bannerView.get())},
          {"interstitial", kind(ads->interstitialAd.get())},
          {"rewarded", kind(ads->rewardedAd.get())}};
}

}  // namespace

Json Snapshot(const World& world) {
  Json states = Json::array();
  for (GameState::State state : GameState::states) {
    states.push_back(ToString(state));
  }
  Json types = Json::array();
  // The colour counts are static and shared by the paths, which is why they stand beside `paths`
  // and not inside its entries.
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    types.push_back({{"type", ToString(entry.type)}, {"number", entry.number}});
  }
  Json paths = Json::array();
  for (const SphereController* path : SphereController::All()) {
    Json balls = Json::array();
    // The balls keep the order of the path's own list, so an entry's place in `balls` is the
    // ball's place in the chain.
    for (const Sphere* ball : path->spheres) {
      balls.push_back(Ball(*ball));
    }
    paths.push_back({{"index", path->index},
                     {"defaultSpeed", path->defaultSpeed},
                     {"completeSpawning", path->completeSpawning},
                     {"ballSpawned", path->ballSpawned},
                     {"balls", std::move(balls)}});
  }
  // The arrays gathered above are moved in here, so the local variables must not be used after
  // this.
  Json snapshot = {
      {"frame", world.FrameCount()},
      {"scene",
       {{"index", world.ActiveScene()}, {"name", world.scenes().NameOf(world.ActiveScene())}}},
      {"time", world.TimeExact()},
      {"gameState", {{"states", std::move(states)}, {"pauseGame", GameState::pauseGame}}},
      {"currentTypes", std::move(types)},
      {"paths", std::move(paths)},
  };
  // These three sections depend on what the scene holds, so a reader tests for the key. The
  // sections after them are written in any case.
  if (const MainController* session = MainController::instance.Get()) {
    snapshot["session"] = Session(*session);
  }
  if (const BallShooter* cannon = BallShooter::instance.Get()) {
    snapshot["cannon"] = Cannon(*cannon);
  }
  if (const MapController* map = MapController::instance.Get()) {
    snapshot["map"] = Map(*map);
  }
  snapshot["rubies"] = CurrencyController::GetBalance();
  snapshot["store"] = Store();
  snapshot["toasts"] = ToastShowing();
  snapshot["dialogs"] = Dialogs();
  snapshot["controls"] = Controls(world);
  snapshot["ads"] = Ads();
  // The bosses and their shots, then the throwers, towers and flowers and theirs.
  Json bosses = Bosses(world);
  // Both arrays stay local until AppendHazards has run. Moving them into the snapshot earlier
  // would leave the hazards out of it.
  Json projectiles = Projectiles(world);
  AppendHazards(world, bosses, projectiles);
  snapshot["bosses"] = std::move(bosses);
  snapshot["projectiles"] = std::move(projectiles);
  return snapshot;
}

// The world is not read, since the paths come from the Paths singleton. The parameter keeps the
// signature in line with Snapshot.
Json WaypointDump(const World& /*world*/) {
  Json paths = Json::array();
  if (const Paths* set = Paths::instance.Get()) {
    for (int i = 0; i < set->Count(); ++i) {
      // One index serves both `waypoints` and `controlPoints`, so the two lists must run in
      // parallel for at least Count() entries.
      const std::vector<Vec3>& w = set->waypoints[i];
      // The last argument is the index of the last point: five points ask for the length from 0 to
      // 4. Fewer than two points have no length, and the test also keeps an empty list from asking
      // for index -1.
      paths.push_back(
          {{"index", i},
           {"length", w.size() < 2 ? 0.0f : set->LengthBetween(i, 0, int(w.size()) - 1)},
           {"controlPoints", Points(set->controlPoints[i])},
           {"waypoints", Points(w)}});
    }
  }
  // Without a path set both keys are still present and `paths` is an empty array.
  return {{"pathSet", Paths::instance ? Paths::instance->gameObject()->name : ""},
          {"paths", std::move(paths)}};
}

// The snapshot is complete before WriteJson opens and truncates the file.
bool WriteSnapshot(const World& world, const std::filesystem::path& file, std::string* error) {
  return WriteJson(Snapshot(world), file, error);
}

bool WriteWaypointDump(const World& world, const std::filesystem::path& file, std::string* error) {
  return WriteJson(WaypointDump(world), file, error);
}
