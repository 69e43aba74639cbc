#include "session/BallShooter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/PlacementPoint.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "session/Ctr_Green.h"
#include "session/MainController.h"
#include "session/UIEvent.h"
#include "shell/CUtils.h"
#include "shell/CorvaneUtils.h"
#include "shell/DialogController.h"
#include "shell/GuideController.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

constexpr Vec3 UP{0, 1, 0};
// Shorter aiming vectors give no direction.
constexpr float MIN_AIM_LENGTH = 0.00001f;

bool IsFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A rail cannon fires straight up from below the touch; none for a touch off every number.
std::optional<Vec3> AimOnRail(const Vec3& touchPoint) {
  return std::isfinite(touchPoint.x) ? std::optional(UP) : std::nullopt;
}

// The unit direction from the cannon's pivot to the touch; none when the touch is on the pivot
// (no direction to fire in) or off every number.
std::optional<Vec3> AimFrom(const GameObject& root, const Vec3& touchPoint) {
  const Vec3 d = touchPoint - root.Position();
  const float length = d.Length();
  if (!(length > MIN_AIM_LENGTH) || !IsFinite(d / length)) {
    return std::nullopt;
  }
  return d / length;
}

// Copies an effect template when the scene names one.
void ShowEffect(World& world, const std::string& templateName, const Vec3& position) {
  if (!templateName.empty()) {
    world.Instantiate(templateName, position);
  }
}

}  // namespace

void BallShooter::Awake() {
  instance = this;
  BallShooterLink::instance = this;
  // The boosters a chain ball carried that load the cannon. No shot collected them, so loading
  // them ends no flight: one that did would cut short a flight still under way, a falling rain
  // bomb's or a shot's, and the cannon could fire while it is in the air.
  Sphere::onBoosterSetOff.Subscribe(*this, [this](BallBoosterType kind) {
    if (kind == BallBoosterType::Bomb) {
      LoadPowerUp(Sphere::Type::Bomb, false);
    } else if (kind == BallBoosterType::MultiColor) {
      LoadPowerUp(Sphere::Type::MultiColor, false);
    } else if (kind == BallBoosterType::Color) {
      LoadPowerUp(Sphere::Type::Color, false);
    }
  });
}

void BallShooter::Start() {
  if (UIEvent* relay = uiEvent.Get()) {
    relay->onMouseDown.Subscribe(*this, [this] { OnCannonPointerDown(); });
    relay->onMouseUp.Subscribe(*this, [this] { OnCannonPointerUp(); });
  }
  SpawnBalls();
}

bool BallShooter::AcceptsInput() const {
  const MonoUtils* utils = MonoUtils::instance.Get();
  // A scene that only shows the cannon has no session: there the level counts as played.
  const MainController* session = MainController::instance.Get();
  return !DialogController::IsAnyDialogShowing() && (!session || session->IsPlaying()) &&
         (!utils || utils->numDroppingBomb == 0);
}

void BallShooter::Update() {
  World& w = world();
  const Input& input = w.input;
  pointerHovers = pointerHovers || (!input.PointerHeld() && input.PointerMovedThisFrame());
  if (!AcceptsInput()) {
    return;
  }
  if (input.SecondaryClickedThisFrame() || SwapKeyPressed(input)) {
    SwapFromCommand();
  }
  SteerByKeys(input);
  if (FireKeyPressed(input)) {
    ShootAlongAim();
  }
  // A click released within the frame of its press (a quick tap, a scripted click) is not
  // held by the time the cannon looks, but still fires once, unless it was on the cannon.
  const bool quickClick = input.PointerPressedThisFrame() && !input.PointerHeld() &&
                          cannonPressFrame_ != w.FrameCount();
  const bool firing = (input.PointerHeld() && !isCannonPointerDown) || quickClick;
  const bool hovering = !input.PointerHeld() && input.PointerMovedThisFrame();
  if ((!firing && !hovering) || CUtils::IsPointerOverUIObject()) {
    return;
  }
  Vec3 touch = w.ScreenToWorld(input.PointerScreen());
  touch.z = 0;
  if (firing) {
    Shoot(touch);
  } else {
    AimAt(touch);
  }
}

GameObject& BallShooter::Root() const {
  GameObject* body = gameObject();
  return body->Parent() ? *body->Parent() : *body;
}

void BallShooter::SetUp(const Attacks& levelAttacks) {
  attacks = levelAttacks;
  type = attacks.shooterType;
  World& w = world();
  GameObject& root = Root();
  if (const std::optional<Vec3> at = WorldPointOf(w, attacks.cannonPosition)) {
    root.SetPosition(*at);
  } else if (attacks.cannonPosition.IsSet()) {
    Log::Warn("the cannon position \"" + attacks.cannonPosition.name +
              "\" names nothing; the cannon stays where it stands");
  }
  if (type == Type::Up || type == Type::Down) {
    const MonoUtils* utils = MonoUtils::instance.Get();
    if (utils && !utils->slider.empty()) {
      if (GameObject* rail = w.Instantiate(utils->slider)) {
        Vec3 p = rail->Position();
        p.y = root.Position().y;
        rail->SetPosition(p);
      }
    }
    if (GameObject* background = root.Find("CannonBG")) {
      background->SetActive(false);
    }
  }
}

void BallShooter::SpawnBalls(std::optional<Sphere::Type> ballType, std::optional<int> number) {
  if (!MonoUtils::instance) {
    return;  // no ball templates in this scene
  }
  World& w = world();
  GameObject& root = Root();
  for (int i = 0; i < int(slots.size()); ++i) {
    Slot& slot = slots[i];
    if (Sphere* held = slot.sphere.Get(); held && ballType && held->type != *ballType) {
      w.DestroyImmediate(held->gameObject());
      slot.sphere.Reset();
    }
    if (!slot.sphere) {
      if (Sphere* ball = SphereController::Spawn(ballType)) {
        GameObject* obj = ball->gameObject();
        const GameObject* seat = slot.transform.Get();
        obj->SetPosition(seat ? seat->Position() : root.Position());
        obj->SetParent(&root, true);
        ball->status = Sphere::Status::Preparing;
        slot.sphere.Reset(ball);
      }
    }
    if (number && i == *number - 1) {
      break;
    }
  }
}

void BallShooter::Shoot(const Vec3& touchPoint) {
  Sphere* ball = slots[0].sphere.Get();
  if (!ball || !GameState::IsNormal()) {
    return;
  }
  GameObject& root = Root();
  const bool onRail = type == Type::Up || type == Type::Down;
  const std::optional<Vec3> aim = onRail ? AimOnRail(touchPoint) : AimFrom(root, touchPoint);
  if (!aim) {
    return;  // a ball sent nowhere would fly for ever and hold the cannon
  }
  flyingBall.Reset(ball);
  if (onRail) {
    Vec3 p = root.Position();
    p.x = touchPoint.x;
    root.SetPosition(p);
  } else {
    currentDirection = *aim;
    root.SetRotation(Quat::FromTo(UP, *aim));
  }
  ball->flyingDirection = *aim;
  ball->slomotion = slomotion;
  ball->Fly();
  slots[0].sphere.Reset();
  ReplaceBall();

  if (MainController* session = MainController::instance.Get()) {
    session->OnCannonShoot();
  }
  if (Ctr_Green* crew = Ctr_Green::instance.Get()) {
    crew->AnimationHit(crew->gameObject(), "ban", false);
  }
  Sound::PlayIfPresent(Sound::Others::Shoot, 0.5f);
}

Vec3 BallShooter::TowardSeat(int seat) const {
  const Vec3 from = gameObject()->Position();
  const GameObject* placement = slots[seat].transform.Get();
  return placement ? MoveTowards(from, placement->Position(), SEAT_REACH) : from;
}

void BallShooter::ReplaceBall() {
  isReplacing = true;
  if (Sphere* next = slots[1].sphere.Get()) {
    next->gameObject()->SetPosition(TowardSeat(0));
  }
  slots[0].sphere = slots[1].sphere;
  slots[1].sphere.Reset();
  OnReplaceBallComplete();
}

void BallShooter::OnReplaceBallComplete() {
  SpawnBalls();
  isReplacing = false;
  ApplyPending();
}

void BallShooter::ExchangeBalls() {
  Sphere* current = slots[0].sphere.Get();
  Sphere* next = slots[1].sphere.Get();
  if (!current || !next) {
    return;
  }
  isExchanging = true;
  next->gameObject()->SetPosition(TowardSeat(0));
  current->gameObject()->SetPosition(TowardSeat(1));
  std::swap(slots[0].sphere, slots[1].sphere);
  Timer::Schedule(this, EXCHANGE_TIME, [this] {
    isExchanging = false;
    ApplyPending();
  });
}

void BallShooter::ApplyPending() {
  if (applyUpdate) {
    // A copy: the action stores itself again while it runs.
    const ApplyUpdate action = applyUpdate;
    action();
  }
}

void BallShooter::UpdateBalls() {
  applyUpdate = [this] { UpdateBalls(); };
  if (IsBusy()) {
    return;
  }
  for (Slot& slot : slots) {
    Sphere* ball = slot.sphere.Get();
    if (!ball || Corvane::Utils::IsSpecialBall(int(ball->type))) {
      continue;
    }
    bool onBoard = false;
    for (const SphereTypeCount& entry : SphereController::currentTypes) {
      onBoard = onBoard || entry.type == ball->type;
    }
    if (!onBoard) {
      world().DestroyImmediate(ball->gameObject());
      slot.sphere.Reset();
    }
  }
  SpawnBalls();
  applyUpdate = nullptr;
}

void BallShooter::LoadPowerUp(Sphere::Type ballType, bool endsFlight) {
  // Both seats take a multicolour ball; the current seat alone takes any other.
  const std::optional<int> number =
      ballType == Sphere::Type::MultiColor ? std::nullopt : std::optional<int>(1);
  applyUpdate = [this, ballType, endsFlight] { LoadPowerUp(ballType, endsFlight); };
  if (IsBusy()) {
    return;
  }
  Timer::Schedule(this, 0, [this, ballType, number, endsFlight] {
    SpawnBalls(ballType, number);
    applyUpdate = nullptr;
    // The shot that collected a pick-up ends here, unless a ball fired since has the flight.
    if (const Sphere* last = flyingBall.Get(); endsFlight && (!last || last->IsLeaving())) {
      GameState::EndFlying();
    }
  });
}

void BallShooter::CreateMultiColors() {
  LoadPowerUp(Sphere::Type::MultiColor, true);
}

void BallShooter::CreateBomb() {
  LoadPowerUp(Sphere::Type::Bomb, true);
}

void BallShooter::CreateColor() {
  LoadPowerUp(Sphere::Type::Color, true);
}

void BallShooter::CompleteSwapGuide() {
  if (GuideController* guides = GuideController::instance.Get();
      guides && guides->IsShowing(Guide::Type::SwitchBalls)) {
    guides->Done(Guide::Type::SwitchBalls);
  }
}

void BallShooter::OnCannonPointerDown() {
  isCannonPointerDown = true;
  cannonPressFrame_ = world().FrameCount();
  ExchangeBalls();
  CompleteSwapGuide();
}

void BallShooter::OnCannonPointerUp() {
  isCannonPointerDown = false;
}

void BallShooter::SwapFromCommand() {
  ExchangeBalls();
  CompleteSwapGuide();
}

void BallShooter::SteerByKeys(const Input& input) {
  using Key = Input::Key;
  // A press and release within one frame still counts for its step.
  auto down = [&](Key key) { return input.KeyHeld(key) || input.KeyPressed(key); };
  const int direction = int(down(Key::Right)) - int(down(Key::Left));
  if (direction == 0) {
    return;
  }
  const bool pressed = input.KeyPressed(Key::Right) || input.KeyPressed(Key::Left);
  pointerHovers = true;  // the aim is shown while keys steer it
  World& w = world();
  GameObject& root = Root();
  if (type == Type::Rotate) {
    const float degrees = pressed ? TURN_STEP_DEGREES : TURN_DEGREES_PER_SECOND * w.DeltaTime();
    // Right turns clockwise, which is negative about the viewer's axis.
    root.SetRotation(Quat::FromZ(-degrees * float(direction)) * root.Rotation());
    return;
  }
  // A rail cannon slides, kept on screen.
  const float step = pressed ? SLIDE_STEP : SLIDE_PER_SECOND * w.DeltaTime();
  const float left = w.ScreenToWorld({0, 0, 0}).x;
  const float right = w.ScreenToWorld({float(w.screenWidth), 0, 0}).x;
  Vec3 p = root.Position();
  p.x = std::clamp(p.x + step * float(direction), std::min(left, right), std::max(left, right));
  root.SetPosition(p);
}

void BallShooter::ShootAlongAim() {
  GameObject& root = Root();
  const bool onRail = type == Type::Up || type == Type::Down;
  Shoot(root.Position() + (onRail ? UP : root.Up()));
}

void BallShooter::AimAt(const Vec3& point) {
  if (type != Type::Rotate) {
    return;  // a rail cannon moves only when it fires; its view shows where it would go
  }
  if (const std::optional<Vec3> aim = AimFrom(Root(), point)) {
    Root().SetRotation(Quat::FromTo(UP, *aim));
  }
}

void BallShooter::HitByFire(GameObject& fire) {
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    ShowEffect(world(), utils->boss2FireHit, fire.Position());
  }
  slomotion = true;
  ++removeID;
  world().StartRoutine(this, RemoveSlomotion(removeID));
}

Routine BallShooter::RemoveSlomotion(int id) {
  const Wait effect{attacks.boss2_EffectTime};
  co_await effect;
  if (removeID == id) {
    slomotion = false;
  }
}
