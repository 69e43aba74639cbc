#include "support/KeyboardPlayer.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "observe/ShotPlanner.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "shell/ControlNames.h"
#include "shell/KeyFocus.h"

namespace {

using Key = Input::Key;

// Frames to leave a scene change with the fader (0.37 s out, 0.37 s in) and the start.
constexpr std::int64_t SCENE_FRAMES = 60;
// The level-complete window's entrance and the banner that comes with it, before walking it.
constexpr std::int64_t SETTLE_FRAMES = 180;
constexpr std::int64_t MENU_KEY_FRAMES = 4;
constexpr int MAX_WALK_KEYS = 40;
// The widest aim tried either side of straight up, degrees, and what a degree of turning
// costs a shot in the planner's points, so a near target goes before an equal far one.
constexpr float MAX_AIM_DEGREES = 100;
constexpr float TURN_COST_PER_DEGREE = 0.004f;
// Once turned, a shot that is this close to the best one now goes rather than turning on.
constexpr float ARRIVED_SLACK = 0.3f;
constexpr float DEGREES = 180 / std::numbers::pi_v<float>;

// A held arrow turns this much a frame after the press's step.
constexpr float HELD_DEGREES = BallShooter::TURN_DEGREES_PER_SECOND / World::FRAMES_PER_SECOND;

// The line a shot along `direction` would fly now, as the planner reads lines.
ShotLine LineAlong(const ShotPlanner& planner, const CannonReading& cannon, const Vec3& direction) {
  ShotLine line{planner.StartFor(direction, 0), direction, {}};
  line.hit = planner.Cast(line.start, direction);
  if (line.hit.kind == ShotHit::Kind::Ball) {
    const Vec3 later = line.hit.shotAt + direction * (cannon.shotSpeed * ShotFlight::FRAME / 2);
    line.aheadAtTouch =
        planner.InsertsAhead(line.hit.path, line.hit.targetAlong, line.hit.shotAt, direction);
    line.aheadLater = planner.InsertsAhead(line.hit.path, line.hit.targetAlong, later, direction);
  }
  return line;
}

// The turns the arrows can make: none, or the press's step and some held frames, either way.
std::vector<float> Turns() {
  std::vector<float> turns{0};
  for (float turn = BallShooter::TURN_STEP_DEGREES; turn <= 2 * MAX_AIM_DEGREES;
       turn += HELD_DEGREES) {
    turns.push_back(turn);
    turns.push_back(-turn);
  }
  return turns;
}

struct Aim {
  float turn = 0;  // degrees, clockwise
  float value = -std::numeric_limits<float>::infinity();
};

// The best turn for a ball of `type` and what firing without a turn is worth.
std::pair<Aim, float> BestAim(const ShotPlanner& planner, const CannonReading& cannon, float angle,
                              SphereType type, int colorIndex) {
  Aim best;
  float here = best.value;
  for (const float turn : Turns()) {
    const float aim = angle + turn;
    if (std::fabs(aim) > MAX_AIM_DEGREES) {
      continue;
    }
    const Vec3 direction{std::sin(aim / DEGREES), std::cos(aim / DEGREES), 0};
    const float value =
        planner.Best({LineAlong(planner, cannon, direction)}, type, colorIndex).score -
        TURN_COST_PER_DEGREE * std::fabs(turn);
    if (turn == 0) {
      here = value;
    }
    if (value > best.value) {
      best = {turn, value};
    }
  }
  return {best, here};
}

}  // namespace

void KeyboardPlayer::Press(World& world, Key key) {
  world.input.KeyPress(key);
  script_ += std::to_string(world.FrameCount() + 1) + " key " + Input::KeyName(key) + "\n";
}

void KeyboardPlayer::Release(World& world, Key key) {
  world.input.KeyRelease(key);
  script_ += std::to_string(world.FrameCount() + 1) + " keyup " + Input::KeyName(key) + "\n";
}

void KeyboardPlayer::Tap(World& world, Key key) {
  Press(world, key);
  Release(world, key);
}

void KeyboardPlayer::Act(World& world) {
  const std::int64_t frame = world.FrameCount() + 1;
  const std::string scene = world.scenes().NameOf(world.ActiveScene());
  if (frame < waitUntil_) {
    return;
  }
  switch (stage_) {
    case Stage::Home:
      if (scene == "Home" && frame >= SCENE_FRAMES && WalkTo(world, "Home/Play")) {
        stage_ = Stage::Map;
        waitUntil_ = frame + SCENE_FRAMES;
      }
      return;
    case Stage::Map:
      if (scene == "Map" && WalkTo(world, "Map/Level_1")) {
        stage_ = Stage::Play;
        waitUntil_ = frame + SCENE_FRAMES;
      }
      return;
    case Stage::Play:
      if (scene != "Play") {
        return;
      }
      if (SessionEnded(world)) {
        if (turning_) {
          Release(world, *std::exchange(turning_, std::nullopt));
        }
        if (FindControl(world, "Complete/Map")) {
          stage_ = Stage::Complete;
          waitUntil_ = completeFrame_ = frame + SETTLE_FRAMES;
        }
        return;
      }
      Play(world);
      return;
    case Stage::Complete:
      if (WalkTo(world, "Complete/Map")) {
        stage_ = Stage::Done;
      }
      return;
    case Stage::Done:
    case Stage::Stuck:
      return;
  }
}

bool KeyboardPlayer::WalkTo(World& world, const std::string& name) {
  const std::optional<Control> target = FindControl(world, name);
  if (!target) {
    return false;
  }
  waitUntil_ = world.FrameCount() + 1 + MENU_KEY_FRAMES;
  if (++walkKeys_ > MAX_WALK_KEYS) {
    stage_ = Stage::Stuck;
    return false;
  }
  const std::vector<KeyFocus*> focus = world.FindObjectsOfType<KeyFocus>();
  const PointerTarget* focused = focus.empty() ? nullptr : focus.front()->Focused();
  if (focused && focused == target->target.Get()) {
    Tap(world, Key::Enter);
    walkKeys_ = 0;
    return true;
  }
  const std::optional<Control> from =
      focused ? FindControl(world, ControlNameOf(*focused)) : std::nullopt;
  if (!from) {
    Tap(world, Key::Down);  // the first arrow brings the focus up
    return false;
  }
  const Vec3 d = target->center - from->center;
  const bool sideways = std::fabs(d.x) > std::fabs(d.y);
  Tap(world, sideways ? (d.x > 0 ? Key::Right : Key::Left) : (d.y > 0 ? Key::Up : Key::Down));
  return false;
}

void KeyboardPlayer::Play(World& world) {
  const std::int64_t frame = world.FrameCount() + 1;
  if (turning_) {
    if (frame >= releaseFrame_) {
      Release(world, *std::exchange(turning_, std::nullopt));
      turned_ = true;
    }
    return;
  }
  const BallShooter* shooter = BallShooter::instance.Get();
  if (!shooter || !AutoPlayer::ReadyToFire()) {
    return;
  }
  if (shooter->type != ShooterType::Rotate) {
    stage_ = Stage::Stuck;  // this player only turns the cannon
    return;
  }
  const Board board = ReadBoard(world);
  const ShotPlanner planner(board);
  const CannonReading& cannon = board.cannon;
  if (!cannon.current) {
    return;
  }
  const Vec3 up = shooter->Root().Up();
  const float angle = std::atan2(up.x, up.y) * DEGREES;
  const auto [best, here] =
      BestAim(planner, cannon, angle, *cannon.current, cannon.currentColorIndex);
  if (!swapped_ && cannon.next) {
    const Aim other = BestAim(planner, cannon, angle, *cannon.next, cannon.nextColorIndex).first;
    if (other.value > best.value + ShotPlanner::SWAP_MARGIN) {
      Tap(world, BallShooter::SWAP_KEY);
      swapped_ = true;
      waitUntil_ = frame + int(std::ceil(BallShooter::EXCHANGE_TIME * World::FRAMES_PER_SECOND));
      return;
    }
  }
  if (best.turn == 0 || (turned_ && here >= best.value - ARRIVED_SLACK)) {
    Tap(world, BallShooter::FIRE_KEY);
    ++shots_;
    swapped_ = turned_ = false;
    return;
  }
  // The press turns a step, each further frame held a little more; the release stops it.
  const Key arrow = best.turn > 0 ? Key::Right : Key::Left;
  const auto heldFrames =
      std::lround((std::fabs(best.turn) - BallShooter::TURN_STEP_DEGREES) / HELD_DEGREES);
  Press(world, arrow);
  turning_ = arrow;
  releaseFrame_ = frame + heldFrames + 1;
}
