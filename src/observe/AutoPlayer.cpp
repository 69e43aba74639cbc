/*
 * Plays a level through the pointer and also plans against bosses. Act alternates between
 * releasing a held press and deciding on a new one. A decision reads the board, has ReadBosses
 * append the bosses that can be struck, asks ShotPlanner for a plan, and then presses either the
 * cannon body to swap or a pixel found by PressPoint to fire. State kept from the press lets the
 * following call tell whether a shot really left the cannon.
 */
#include "observe/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bosses/Boss1Plus_hit.h"
#include "bosses/BossA1.h"
#include "bosses/BossMover.h"
#include "bosses/FamilyBoss.h"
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
#include "shell/DialogController.h"

namespace {

// Presses stay this far inside the screen's edge.
constexpr float SCREEN_MARGIN = 2;
// Presses stay this much farther from the cannon body than its touch circle.
constexpr float BODY_MARGIN = 0.15f;
// Distances from the cannon at which a press along a flight line is tried after the target
// itself, and the heights above a rail cannon.
constexpr std::array<float, 4> PRESS_DISTANCES{2.5f, 4, 6, 1.6f};
constexpr std::array<float, 5> RAIL_PRESS_HEIGHTS{3, 5, 7, 2, 1.6f};

// Drops depth so that the cannon body's centre and a press are compared in the plane only.
Vec3 Flat(Vec3 v) {
  v.z = 0;
  return v;
}

// Screen pixels of a point in interface space (world units of the interface camera).
Vec3 InterfaceToScreen(const World& world, const Vec3& p) {
  // The height is raised to at least 1 to keep a zero-height screen from causing a division by
  // zero.
  const float aspect = float(world.screenWidth) / float(std::max(1, world.screenHeight));
  const float halfH = world.uiCamera.orthographicSize;
  const float halfW = halfH * aspect;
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
  // One pixel stands for different points under the world and interface cameras; testing a target
  // with the wrong one would miss buttons or report false hits.
  const Vec3 worldPoint = world.ScreenToWorld(screen);
  const Vec3 uiPoint = world.ScreenToInterface(screen);
  for (const PointerTarget* target : PointerTarget::InWorld(world)) {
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
  // The touch circle grows with the object's scale, and the absolute value keeps a mirrored
  // object's reach positive. Radius 0.5 at scale -2 gives 1 + 0.15 = 1.15.
  const float reach = body->radius * std::fabs(body->gameObject()->LossyScale().x) + BODY_MARGIN;
  return Distance(Flat(world.ScreenToWorld(screen)), centre) <= reach;
}

}  // namespace

// All conditions must hold in the same frame. The null tests come first because the later ones
// dereference the session and the cannon.
bool AutoPlayer::ReadyToFire() {
  const MainController* session = MainController::instance.Get();
  const BallShooter* shooter = BallShooter::instance.Get();
  const MonoUtils* utils = MonoUtils::instance.Get();
  return session && shooter && session->IsPlaying() && GameState::IsNormal() &&
         !DialogController::IsAnyDialogShowing() && !shooter->isCannonPointerDown &&
         shooter->slots[0].sphere && (!utils || utils->numDroppingBomb == 0);
}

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
    // A line that touches nothing has distance 0 and goes straight to the fixed distances. For an
    // off-centre hit the press lies on the flight line, as far out as the target, and not on the
    // target's centre.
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
  // Takes the mouth's offset back off the start, giving the x at which the cannon itself has to
  // stand; pressing at the start's own x would shift the shot by that offset.
  const float x = line.start.x - cannon.mouth.x;
  for (const float height : RAIL_PRESS_HEIGHTS) {
    if (auto screen = usable({x, cannon.root.y + height, 0})) {
      return screen;
    }
  }
  return std::nullopt;
}

// Keeps the pixel so that the release goes to the same place. Setting held_ makes the next Act
// release before it can decide anything else.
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
  // After a press on frame 100 the button is not pressed again before frame 130, which gives the
  // dialog time to close.
  if (world.FrameCount() < nextButtonFrame_) {
    return true;
  }
  const GameObject* button = offer->gameObject()->Find(GIVE_UP_BUTTON);
  const PointerTarget* target = button ? button->GetComponent<PointerTarget>() : nullptr;
  if (target && button->ActiveInHierarchy()) {
    // The button sits in interface space, so its position needs the interface camera's mapping,
    // unlike the cannon body pressed in Act.
    Press(world, InterfaceToScreen(world, button->Position() + target->offset), Held::Button);
    nextButtonFrame_ = world.FrameCount() + BUTTON_RETRY_FRAMES;
  }
  return true;
}

// Only appends to board.bosses. A boss that cannot be struck now is left out entirely, so the
// planner never sees it as a target.
void AutoPlayer::ReadBosses(const World& world, Board& board) {
  for (const BossA1* boss : BossA1::InWorld(world)) {
    const Collider* area = boss->gameObject()->GetComponent<Collider>();
    if (!boss->CanBeHit() || !area) {
      continue;
    }
    BoardBoss& seen = board.bosses.emplace_back();
    seen.position = boss->gameObject()->Position() + area->offset;
    seen.velocity = boss->Velocity();
    seen.radius = area->radius * boss->gameObject()->LossyScale().x;
    // A block character only pays rubies; the boss wins the level.
    seen.worth = boss->isBoss ? 1.0f : 0.4f;
  }
  // The fixed kinds are struck on their own contact area or, for Boss1plus, on its hit areas;
  // Boss2 only by missiles, so it is no target.
  for (const FamilyBoss* boss : FamilyBoss::InWorld(world)) {
    if (boss->isDead || boss->Member().hitRoute == FamilyMember::HitRoute::Missile) {
      continue;
    }
    // Stays at its default unless an enabled mover is free to move.
    Vec3 velocity;
    if (const BossMover* mover = boss->gameObject()->GetComponent<BossMover>();
        mover && mover->canmove && mover->enabled) {
      // Heads straight for the mover's next position: from (0, 5) toward (3, 5) at speed 2 this is
      // (2, 0). It says nothing of the turn after that position is reached.
      velocity = (mover->nextPos - boss->gameObject()->Position()).Normalized() * mover->speed;
    }
    std::vector<const Collider*> areas;
    if (boss->Member().hitRoute == FamilyMember::HitRoute::HitAreas) {
      for (const GameObject* child : boss->gameObject()->Children()) {
        if (child->GetComponent<Boss1Plus_hit>()) {
          // May be null when the hit child has no collider; the loop below skips such entries.
          areas.push_back(child->GetComponent<Collider>());
        }
      }
    } else {
      areas.push_back(boss->gameObject()->GetComponent<Collider>());
    }
    for (const Collider* area : areas) {
      if (!area) {
        continue;
      }
      // One entry per contact area, so a boss with several hit areas becomes several targets
      // sharing one velocity.
      BoardBoss& seen = board.bosses.emplace_back();
      seen.position = area->gameObject()->Position() + area->offset;
      seen.velocity = velocity;
      seen.radius = area->radius * area->gameObject()->LossyScale().x;
    }
  }
}

void AutoPlayer::Act(World& world) {
  if (held_ != Held::None) {
    world.input.PointerUp(pressedAt_.x, pressedAt_.y);
    const BallShooter* shooter = BallShooter::instance.Get();
    // The world has stepped since the press, so a fired ball is now the flying one. A released
    // swap or button press does not get in here, and exchanged_ therefore survives until a shot is
    // fired.
    if (held_ == Held::Shot && shooter && loaded_ && shooter->flyingBall == loaded_) {
      ++shots_;
      exchanged_ = false;
    }
    held_ = Held::None;
    loaded_.Reset();
    return;
  }
  // The order matters: DeclineSecondChance may itself press a button, so it must not run after the
  // session's end, and its true result stops this call before a shot is planned.
  if (SessionEnded(world) || DeclineSecondChance(world) || !ReadyToFire()) {
    return;
  }
  Board board = ReadBoard(world);
  // Must run before planning, since the plan is made from the board as it stands at that moment.
  ReadBosses(world, board);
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
      if (const std::optional<Vec3> screen = PressPoint(world, board, plan.line)) {
        // Remembered before the world steps, while the ball is still in the mouth; the release
        // compares it with the flying ball.
        loaded_ = shooter->slots[0].sphere;
        Press(world, *screen, Held::Shot);
      }
      return;
  }
}

std::string AutoPlayer::Summary(const World& world, std::optional<float> endTime) const {
  const MainController* session = MainController::instance.Get();
  const bool ended = SessionEnded(world);
  const bool won = ended && session && session->isWin;
  const CProgress* bar = session ? session->progress.Get() : nullptr;
  const ScoreNumber* score = ScoreNumber::instance.Get();
  char line[160];
  // Stars are shown only for a win, but the hole count is shown in any state, as in "level 3: lost
  // score 1200 stars 0 hole 5 shots 40 time 95.0s". Text beyond the buffer would be cut off, not
  // overrun it.
  std::snprintf(line, sizeof line, "level %d: %s score %d stars %d hole %d shots %d time %.1fs",
                session ? session->level : 0,
                !ended ? "unfinished"
                : won  ? "won"
                       : "lost",
                score ? score->Number() : 0, won && bar ? bar->GetReachedTarget() : 0,
                session ? session->numBallFallHoles : 0, shots_,
                double(endTime.value_or(world.Time())));
  return line;
}
