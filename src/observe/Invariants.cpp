/*
 * Compares the play session's bookkeeping with the objects it describes and words any mismatch as
 * text. The colour check tallies the balls path by path and the registry entry by entry, then
 * compares the two maps; the ball check stops at the first offender. Nothing here changes the
 * session, so the checks can run in any order.
 */
#include "observe/Invariants.h"

#include <cmath>
#include <map>
#include <sstream>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"

namespace {

bool IsFinite(const Vec3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Keys come out in the map's order, so two tallies in one message line up for comparison.
std::string Counts(const std::map<SphereType, int>& counts) {
  std::ostringstream out;
  out << '{';
  const char* separator = "";
  for (const auto& [type, number] : counts) {
    out << separator << ToString(type) << ' ' << number;
    separator = ", ";
  }
  out << '}';
  return out.str();
}

}  // namespace

std::string CheckColorRegistry() {
  std::map<SphereType, int> onPaths;
  for (const SphereController* path : SphereController::All()) {
    for (const Sphere* ball : path->spheres) {
      if (IsOrdinaryColor(ball->type)) {
        ++onPaths[ball->type];
      } else if (ball->type == SphereType::Hidden) {
        ++onPaths[ball->hiddenType];
      }
    }
  }
  std::map<SphereType, int> registered;
  bool listedTwice = false;
  for (const SphereTypeCount& entry : SphereController::currentTypes) {
    // Looked up before the addition below creates the key. Entries of 2 and 3 for one colour sum
    // to 5 and could match the paths, so only this flag reveals the duplicate.
    listedTwice = listedTwice || registered.count(entry.type) > 0;
    registered[entry.type] += entry.number;
  }
  // Map equality compares keys too: a colour registered with 0 balls differs from one absent on
  // the paths.
  if (!listedTwice && registered == onPaths) {
    return {};
  }
  return "colour registry " + Counts(registered) + (listedTwice ? " (a colour listed twice)" : "") +
         " but the paths hold " + Counts(onPaths);
}

std::string CheckBalls(const World& world) {
  for (const Sphere* ball : world.FindObjectsOfType<Sphere>()) {
    const Vec3 p = ball->gameObject()->Position();
    if (!IsFinite(p)) {
      std::ostringstream out;
      out << ToString(ball->type) << " ball (" << ToString(ball->status) << ") at (" << p.x << ", "
          << p.y << ", " << p.z << ")";
      return out.str();
    }
  }
  for (const SphereController* path : SphereController::All()) {
    for (const Sphere* ball : path->spheres) {
      // NaN compares false with 0, so the sign test alone would let it through.
      if (!std::isfinite(ball->speed) || ball->speed < 0) {
        std::ostringstream out;
        out << ToString(ball->type) << " ball (" << ToString(ball->status) << ") of path "
            << path->index << " rolls at speed " << ball->speed;
        return out.str();
      }
    }
  }
  return {};
}

std::string CheckStateSettled() {
  if (GameState::IsNormal()) {
    return {};
  }
  std::string states;
  for (GameState::State state : GameState::states) {
    states += (states.empty() ? "" : ", ") + std::string(ToString(state));
  }
  return "game-state stack [" + states + "] after the level settled";
}
