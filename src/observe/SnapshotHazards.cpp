/*
 * Adds a level's hazards to two JSON arrays the caller owns, leaving the entries already there in
 * place. Throwers, towers and flowers are found by component type and go to `bosses`, while their
 * shots are found by tag and go to `projectiles`.
 */
#include "observe/SnapshotHazards.h"

#include <string>

#include "bosses/Boss1.h"
#include "bosses/Boss3.h"
#include "bosses/FireTower.h"
#include "bosses/FlowerShot.h"
#include "bosses/HoaBooter.h"
#include "engine/Animator.h"
#include "engine/Skeleton.h"

namespace {

using Json = nlohmann::json;

Json Position(const GameObject& obj) {
  const Vec3 p = obj.Position();
  return Json::array({p.x, p.y, p.z});
}

// The animator's state, or the skeleton's animation on its first track.
std::string Animation(const GameObject& obj) {
  // The animator wins when an object has both components.
  if (const auto* animator = obj.GetComponent<Animator>()) {
    return animator->CurrentStateName();
  }
  if (const auto* skeleton = obj.GetComponent<SkeletonAnimation>()) {
    return skeleton->GetCurrent(0);
  }
  return "";
}

// The search needs the type at compile time, hence one instantiation per hazard; `kind` is the
// label readers see.
template <class Kind>
void AppendOfKind(const World& world, const char* kind, Json& bosses) {
  for (const Kind* hazard : world.FindObjectsOfType<Kind>()) {
    const GameObject& obj = *hazard->gameObject();
    bosses.push_back({{"template", obj.name},
                      {"kind", kind},
                      {"position", Position(obj)},
                      {"animation", Animation(obj)}});
  }
}

}  // namespace

void AppendHazards(const World& world, Json& bosses, Json& projectiles) {
  AppendOfKind<Boss1>(world, "Boss1", bosses);
  AppendOfKind<Boss3>(world, "Boss3", bosses);
  AppendOfKind<FireTower>(world, "FireTower", bosses);
  AppendOfKind<HoaBooter>(world, "HoaBooter", bosses);
  for (const char* tag : {"Boss3Fire", "IceFire", "Key"}) {
    for (const GameObject* shot : world.FindAllWithTag(tag)) {
      // An object already being destroyed can still turn up in the tag search, so it is left out
      // here.
      if (shot->IsDestroying()) {
        continue;
      }
      Json entry = {{"kind", shot->name}, {"position", Position(*shot)}, {"tag", shot->tag}};
      // `armed` exists only on shots with a FlowerShot and copies its `nobom` flag.
      if (const auto* flower = shot->GetComponent<FlowerShot>()) {
        entry["armed"] = flower->nobom;
      }
      projectiles.push_back(std::move(entry));
    }
  }
}
