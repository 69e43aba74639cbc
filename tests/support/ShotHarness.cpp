/*
 * Sets up shooting scenes on a launched fixture level and reads the result back as text. A start
 * call launches the level, waits for enough balls, then parks the chain; `path` is null until
 * then, so the methods that place or read balls need a successful start first. Shots then fly as
 * the world steps, Settle waits for the chain to come to rest, and Chain prints it for comparison.
 */
#include "support/ShotHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <optional>

#include "chain/GameState.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"

namespace {

std::string Code(const Sphere& ball) {
  switch (ball.type) {
    case SphereType::Pusher:
      return "P";
    case SphereType::MultiColor:
      return "M";
    case SphereType::Hidden:
      return "h";
    case SphereType::Black:
      return "b";
    case SphereType::Convat:
      return "u";
    case SphereType::Bomb:
      return "B";
    case SphereType::Color:
      return "C";
    default:
      // An ordinary colour prints its enum value plus one, so value 0 reads "1"; a kind without a
      // token reads "?".
      return IsOrdinaryColor(ball.type) ? std::to_string(int(ball.type) + 1) : "?";
  }
}

}  // namespace

int ScoreTally::Total() const {
  return std::accumulate(added.begin(), added.end(), 0);
}

ScoreTally& ScoreTally::AddTo(World& world) {
  GameObject* holder = world.CreateObject("ScoreTally");
  holder->dontDestroyOnLoad = true;
  return *holder->AddComponent<ScoreTally>();
}

// `play` is declared before `score`, so its world exists when the tally is added to it.
ShotHarness::ShotHarness(std::uint64_t seed) : play(seed), score(ScoreTally::AddTo(play.world)) {}

template <class Ready>
bool ShotHarness::StartWhen(const std::string& fixture, Ready ready, const char* what, float speed,
                            int headWaypoint) {
  if (!play.LaunchAndSetUp(fixture)) {
    ADD_FAILURE() << play.error;
    return false;
  }
  path = play.Path(0);
  ScoreLink::instance = &score;
  // 600 frames, ten seconds at the 60 frames a second that StepSeconds counts with.
  if (!play.StepUntil(ready, 60 * 10)) {
    ADD_FAILURE() << fixture << ": " << what;
    return false;
  }
  // Lets balls spawned on the last frame run their start step before they are moved, as PlaceChain
  // does.
  play.Step(1);
  Park(headWaypoint, speed);
  return true;
}

bool ShotHarness::Start(const std::string& fixture, float speed, int headWaypoint) {
  return StartWhen(
      fixture, [this] { return path->completeSpawning; }, "the waves never finished spawning",
      speed, headWaypoint);
}

bool ShotHarness::StartAfterSpawning(const std::string& fixture, int balls, float speed,
                                     int headWaypoint) {
  return StartWhen(
      fixture, [this, balls] { return path->ballSpawned >= balls; }, "the balls were never spawned",
      speed, headWaypoint);
}

namespace {

// The index and the position are given apart because PlaceBehind may land between two way points;
// they must describe the same spot on the path.
void PlaceSegment(Sphere& head, const Vec3& at, int pathIndex, float speed) {
  head.pathIndex = pathIndex;
  head.gameObject()->SetPosition(at);
  head.SetSpeedAtOnce(speed);
  head.tweeningTo.reset();
  for (Sphere* ball = head.follower(); ball; ball = ball->follower()) {
    ball->MyUpdate();
  }
}

}  // namespace

void ShotHarness::Park(int headWaypoint, float speed) {
  // The path must hold a ball, and headWaypoint must be a valid index into its way points.
  PlaceSegment(*path->spheres.front(), path->waypoints()[headWaypoint], headWaypoint, speed);
}

void ShotHarness::PlaceBehind(Sphere& head, const Sphere& ahead, float gap, float speed) {
  int index = 0;
  const std::optional<Vec3> at =
      path->GetPosition(ahead.gameObject()->Position(), ahead.pathIndex, -1, gap, index);
  // On failure this returns at once, leaving the segment where it was.
  ASSERT_TRUE(at);
  PlaceSegment(head, *at, index, speed);
}

Sphere* ShotHarness::Shoot(Sphere& target, SphereType kind, const Vec3& offset,
                           const Vec3& direction) {
  Sphere* shot = SphereController::Spawn(kind);
  shot->gameObject()->SetPosition(target.gameObject()->Position() + offset);
  shot->status = SphereStatus::Preparing;
  shot->flyingDirection = direction.Normalized();
  shot->Fly();
  return shot;
}

bool ShotHarness::Settle(int maxFrames) {
  // The condition is tested before the first step, so a chain already at rest returns true without
  // a frame passing.
  return play.StepUntil(
      [this] {
        if (!GameState::IsNormal()) {
          return false;
        }
        for (const Sphere* ball : path->spheres) {
          if (ball->status != SphereStatus::Moving) {
            return false;
          }
        }
        return true;
      },
      maxFrames);
}

void ShotHarness::StepSeconds(float seconds) {
  // Rounds to the nearest frame: 0.51 s is 30.6 frames and steps 31.
  play.Step(int(std::lround(seconds * 60)));
}

std::string ShotHarness::Chain() const {
  std::string out;
  // The first ball gets no separator although it leads a segment. Marks follow the kind in a fixed
  // order, ice, protection, bomb, so a full token reads "2i1p2*".
  for (const Sphere* ball : path->spheres) {
    if (!out.empty()) {
      out += ball->isHeader() ? " | " : " ";
    }
    out += Code(*ball);
    if (ball->iceLayer > 0) {
      out += "i" + std::to_string(ball->iceLayer);
    }
    if (ball->protectLayer > 0) {
      out += "p" + std::to_string(ball->protectLayer);
    }
    if (ball->willExplode) {
      out += "*";
    }
  }
  return out;
}

Sphere* ShotHarness::Ball(std::size_t i) const {
  return i < path->spheres.size() ? path->spheres[i] : nullptr;
}
