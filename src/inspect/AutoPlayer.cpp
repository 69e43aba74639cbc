/*
 * Plays a level by reading the live objects and sending pointer events, so the game's own input
 * handling does the firing. Act drives it: a call made while a press is held releases it and
 * returns, and other calls may decide on a new press. For a decision ReadBoard copies chains,
 * items and cannon into a plain Board, ShotPlanner picks an action on that copy, and PressPoint
 * turns the chosen flight line into a screen pixel. The held press, the ball loaded when it was
 * made and the swap flag carry over between calls and tie a release to its press.
 */
#include "inspect/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "session/BallShooter.h"
#include "session/CProgress.h"
#include "session/Item.h"
#include "session/ItemKinds.h"
#include "session/MainController.h"
#include "session/ScoreNumber.h"
#include "session/VideoBack.h"
#include "shell/DialogLink.h"

namespace {

// Presses stay this far inside the screen's edge.
constexpr float SCREEN_MARGIN = 2;
// Presses stay this much farther from the cannon body than its touch circle.
constexpr float BODY_MARGIN = 0.15f;
// Distances from the cannon at which a press along a flight line is tried after the target
// itself, and the heights above a rail cannon.
constexpr std::array<float, 4> PRESS_DISTANCES{2.5f, 4, 6, 1.6f};
constexpr std::array<float, 5> RAIL_PRESS_HEIGHTS{3, 5, 7, 2, 1.6f};

// Board distances are measured in the plane; a depth difference left in would lengthen them.
Vec3 Flat(Vec3 v) {
  v.z = 0;
  return v;
}

// Screen pixels of a point in interface space (world units of the interface camera).
Vec3 InterfaceToScreen(const World& world, const Vec3& p) {
  const float aspect = float(world.screenWidth) / float(std::max(1, world.screenHeight));
  const float halfH = world.uiCamera.orthographicSize;
  const float halfW = halfH * aspect;
  // The camera size is half the visible height, so nx and ny run from -1 to 1 across the screen.
  // On 720x1280 with size 10, halfW is 5.625: a point 5.625 right of the camera gives nx 1 and
  // pixel x 720. Pixel y grows downward, hence 1 - ny.
  const float nx = (p.x - world.uiCamera.position.x) / halfW;
  const float ny = (p.y - world.uiCamera.position.y) / halfH;
  return {(nx + 1) * 0.5f * float(world.screenWidth), (1 - ny) * 0.5f * float(world.screenHeight),
          0};
}

bool OnScreen(const World& world, const Vec3& screen) {
  return screen.x >= SCREEN_MARGIN && screen.y >= SCREEN_MARGIN &&
         screen.x <= float(world.screenWidth) - SCREEN_MARGIN &&
         screen.y <= float(world.screenHeight) - SCREEN_MARGIN;
}

// True when a press there would land on a button, the cannon body or any other target.
bool OnPointerTarget(World& world, const Vec3& screen) {
  // Interface targets and world targets live in different spaces, so the pixel is converted to
  // both and each target is tested in its own.
  const Vec3 worldPoint = world.ScreenToWorld(screen);
  const Vec3 uiPoint = world.ScreenToInterface(screen);
  for (const PointerTarget* target : world.FindObjectsOfType<PointerTarget>()) {
    if (target->enabled && target->Contains(target->interface ? uiPoint : worldPoint)) {
      return true;
    }
  }
  return false;
}

// True when a press there could reach the cannon body, with some room to spare.
bool NearCannonBody(World& world, const Vec3& screen) {
  const BallShooter* shooter = BallShooter::instance.Get();
  const PointerTarget* body =
      shooter ? shooter->gameObject()->GetComponent<PointerTarget>() : nullptr;
  if (!body) {
    return false;
  }
  const Vec3 centre = Flat(body->gameObject()->Position() + body->offset);
  const float reach = body->radius * std::fabs(body->gameObject()->LossyScale().x) + BODY_MARGIN;
  return Distance(Flat(world.ScreenToWorld(screen)), centre) <= reach;
}

// An empty slot leaves colorIndex untouched, so the caller's default stays.
std::optional<SphereType> TypeIn(const Slot& slot, int& colorIndex) {
  const Sphere* ball = slot.sphere.Get();
  if (!ball) {
    return std::nullopt;
  }
  colorIndex = ball->colorIndex;
  return ball->type;
}

}  // namespace

Board AutoPlayer::ReadBoard(World& world) {
  Board board;
  const Paths* paths = Paths::instance.Get();
  for (const SphereController* controller : SphereController::All()) {
    // Added even when the controller has no way points, so positions in board.paths follow the
    // controllers' order, not controller->index.
    BoardPath& path = board.paths.emplace_back();
    if (paths && controller->index < paths->Count()) {
      for (const Vec3& w : paths->waypoints[controller->index]) {
        path.waypoints.push_back(Flat(w));
      }
    }
    // Fills the way-point distances, so it has to come after the way points are copied and before
    // the balls are placed along the path.
    path.Measure();
    for (Sphere* sphere : controller->spheres) {
      // Motion is read from the segment's head, while type, cover and hittability below come from
      // the ball itself.
      const Sphere* head = Sphere::GetHead(sphere);
      const bool rolling =
          head->status == Sphere::Status::Moving && !head->isPausing && !GameState::pauseGame;
      const Collider* volume = sphere->gameObject()->GetComponent<Collider>();
      BoardBall ball;
      ball.position = Flat(sphere->gameObject()->Position());
      ball.along = path.AlongOf(ball.position, sphere->pathIndex);
      ball.pathSpeed = rolling ? head->speed * float(head->direction()) : 0;
      // Equal speeds with easeSeconds at 0 mean steady motion; the two branches below overwrite
      // this for a segment that is easing.
      ball.finalSpeed = ball.pathSpeed;
      if (rolling && !head->HasStarted()) {
        // A new leader enters fast and eases down to the path's speed over the slow-down.
        ball.pathSpeed =
            head->GetRemainingTime() > 0 ? Sphere::ENTRY_SPEED : controller->defaultSpeed;
        ball.finalSpeed = controller->defaultSpeed;
        // With no time remaining this is 0 and both speeds already equal defaultSpeed, so no
        // change is left to ease.
        ball.easeSeconds = head->GetRemainingTime();
      } else if (rolling && head->tweeningTo && head->GetRemainingTime() > 0) {
        // An eased change (the entry slow-down) runs until the wave's slow-down time is over.
        ball.finalSpeed = *head->tweeningTo * float(head->direction());
        ball.easeSeconds = head->GetRemainingTime();
      }
      ball.type = sphere->type;
      ball.linkedAhead = sphere->leader() != nullptr;
      ball.covered = sphere->iceLayer > 0 || sphere->protectLayer > 0;
      // Uses the ball's own status, so a ball in a paused segment can still be hit although its
      // speed reads 0. A missing collider does not rule a ball out; a disabled one does.
      ball.hittable = sphere->status == Sphere::Status::Moving &&
                      sphere->type != Sphere::Type::Pusher && (!volume || volume->enabled);
      path.balls.push_back(ball);
    }
  }
  for (const Item* item : world.FindObjectsOfType<Item>()) {
    const Collider* volume = item->gameObject()->GetComponent<Collider>();
    if (item->IsCollected() || !volume || !volume->enabled) {
      continue;
    }
    BoardItem& seen = board.items.emplace_back();
    seen.position = Flat(item->gameObject()->Position() + volume->offset);
    seen.radius = volume->radius * std::fabs(item->gameObject()->LossyScale().x);
    // Coins stay on the board because a flight line may touch one first; they are only marked as
    // giving nothing.
    seen.useful = dynamic_cast<const ItemCoin*>(item) == nullptr;
  }
  if (const BallShooter* shooter = BallShooter::instance.Get()) {
    CannonReading& cannon = board.cannon;
    cannon.kind = shooter->type;
    cannon.root = Flat(shooter->Root().Position());
    // The mouth is an offset from the root, taken from the loaded ball, or from the empty seat
    // when there is none. With neither, the default offset of CannonReading stands.
    if (const Sphere* loaded = shooter->slots[0].sphere.Get()) {
      cannon.mouth = Flat(loaded->gameObject()->Position()) - cannon.root;
    } else if (const GameObject* seat = shooter->slots[0].transform.Get()) {
      cannon.mouth = Flat(seat->Position()) - cannon.root;
    }
    cannon.shotSpeed = shooter->slomotion ? Sphere::SLOMOTION_SPEED : Sphere::FLYING_SPEED;
    cannon.current = TypeIn(shooter->slots[0], cannon.currentColorIndex);
    cannon.next = TypeIn(shooter->slots[1], cannon.nextColorIndex);
  }
  return board;
}

// Act uses the cannon without a null check once this has returned true, so the shooter test must
// stay. A missing MonoUtils does not block firing; a bomb still dropping does.
bool AutoPlayer::ReadyToFire() {
  const MainController* session = MainController::instance.Get();
  const BallShooter* shooter = BallShooter::instance.Get();
  const MonoUtils* utils = MonoUtils::instance.Get();
  return session && shooter && session->IsPlaying() && GameState::IsNormal() &&
         !DialogLink::IsAnyDialogShowing() && !shooter->isCannonPointerDown &&
         shooter->slots[0].sphere && (!utils || utils->numDroppingBomb == 0);
}

// For a turning cannon the candidates lie on one ray from the root, so they differ in distance and
// not in aim. The first usable one wins.
std::optional<Vec3> AutoPlayer::PressPoint(World& world, const Board& board, const ShotLine& line) {
  auto usable = [&world](const Vec3& point) -> std::optional<Vec3> {
    const Vec3 screen = world.WorldToScreen(point);
    if (!OnScreen(world, screen) || NearCannonBody(world, screen) ||
        OnPointerTarget(world, screen)) {
      return std::nullopt;
    }
    return screen;
  };
  const CannonReading& cannon = board.cannon;
  if (cannon.kind == ShooterType::Rotate) {
    // The target itself first: where a person would put a finger.
    const float toTarget =
        line.hit.kind == ShotHit::Kind::None ? 0 : Distance(line.hit.targetAt, cannon.root);
    if (toTarget > 0) {
      if (auto screen = usable(cannon.root + line.direction * toTarget)) {
        return screen;
      }
    }
    for (const float distance : PRESS_DISTANCES) {
      if (auto screen = usable(cannon.root + line.direction * distance)) {
        return screen;
      }
    }
    return std::nullopt;
  }
  // The root's x that puts the mouth at the line's start: a start at 1.5 with a mouth offset of
  // 0.2 gives 1.3.
  const float x = line.start.x - cannon.mouth.x;
  for (const float height : RAIL_PRESS_HEIGHTS) {
    if (auto screen = usable({x, cannon.root.y + height, 0})) {
      return screen;
    }
  }
  return std::nullopt;
}

void AutoPlayer::Press(World& world, const Vec3& screen, Held what) {
  world.input.PointerDown(screen.x, screen.y);
  pressedAt_ = screen;
  held_ = what;
}

bool AutoPlayer::DeclineSecondChance(World& world) {
  const VideoBack* offer = VideoBack::instance.Get();
  if (!offer || !offer->IsShowing()) {
    return false;
  }
  // Still returns true while waiting, so Act does not go on to plan a shot under the open offer.
  if (world.FrameCount() < nextButtonFrame_) {
    return true;
  }
  const GameObject* button = offer->gameObject()->Find(GIVE_UP_BUTTON);
  const PointerTarget* target = button ? button->GetComponent<PointerTarget>() : nullptr;
  if (target && button->ActiveInHierarchy()) {
    Press(world, InterfaceToScreen(world, button->Position() + target->offset), Held::Button);
    nextButtonFrame_ = world.FrameCount() + BUTTON_RETRY_FRAMES;
  }
  return true;
}

void AutoPlayer::Act(World& world) {
  if (held_ != Held::None) {
    world.input.PointerUp(pressedAt_.x, pressedAt_.y);
    const BallShooter* shooter = BallShooter::instance.Get();
    // The shot counts only if the ball remembered at the press is the one now flying. A press that
    // fired nothing leaves both the count and the swap flag as they were.
    if (held_ == Held::Shot && shooter && loaded_ && shooter->flyingBall == loaded_) {
      ++shots_;
      exchanged_ = false;
    }
    held_ = Held::None;
    loaded_.Reset();
    return;
  }
  if (SessionEnded(world) || DeclineSecondChance(world) || !ReadyToFire()) {
    return;
  }
  const Board board = ReadBoard(world);
  // A swap is allowed only until one has been made for this shot, which keeps the player from
  // exchanging the two balls back and forth. The planner keeps a reference to board, so board must
  // outlive it.
  const ShotPlan plan = ShotPlanner(board).Plan(!exchanged_);
  BallShooter* shooter = BallShooter::instance.Get();
  switch (plan.action) {
    case ShotPlan::Action::Wait:
      return;
    case ShotPlan::Action::Swap: {
      const PointerTarget* body = shooter->gameObject()->GetComponent<PointerTarget>();
      if (body) {
        Press(world, world.WorldToScreen(body->gameObject()->Position() + body->offset),
              Held::Swap);
      }
      // Decided either way: without a body to press, fire the current ball next time.
      exchanged_ = true;
      return;
    }
    case ShotPlan::Action::Fire:
      // Without a usable point nothing is pressed or held, and the next call decides again on a
      // fresh board.
      if (const std::optional<Vec3> screen = PressPoint(world, board, plan.line)) {
        loaded_ = shooter->slots[0].sphere;
        Press(world, *screen, Held::Shot);
      }
      return;
  }
}

std::string AutoPlayer::Summary(const World& world, std::optional<float> endTime) const {
  const MainController* session = MainController::instance.Get();
  const bool ended = SessionEnded(world);
  // A win flag counts only once the session has ended; until then the line says unfinished and
  // shows 0 stars.
  const bool won = ended && session && session->isWin;
  const CProgress* bar = session ? session->progress.Get() : nullptr;
  const ScoreNumber* score = ScoreNumber::instance.Get();
  char line[160];
  std::snprintf(line, sizeof line, "level %d: %s score %d stars %d shots %d time %.1fs",
                session ? session->level : 0,
                !ended ? "unfinished"
                : won  ? "won"
                       : "lost",
                score ? score->Number() : 0, won && bar ? bar->GetReachedTarget() : 0, shots_,
                double(endTime.value_or(world.Time())));
  return line;
}
