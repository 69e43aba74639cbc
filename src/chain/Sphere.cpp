#include "chain/Sphere.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chain/CoverLook.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/MultiColorGroup.h"
#include "chain/Paths.h"
#include "chain/SessionLinks.h"
#include "chain/SphereController.h"
#include "engine/World.h"

namespace {

Vec3 CannonDirection() {
  const BallShooterLink* shooter = BallShooterLink::instance.Get();
  return shooter ? shooter->currentDirection : Vec3{0, 1, 0};
}

}  // namespace

// ---- links --------------------------------------------------------------------------------

void Sphere::SetLeader(Sphere* b) {
  _leader.Reset(b);
  if (b) {
    b->_follower.Reset(this);
  }
}

void Sphere::SetFollower(Sphere* b) {
  _follower.Reset(b);
  if (b) {
    b->_leader.Reset(this);
  }
}

Sphere* Sphere::newLeader() const {
  Sphere* l = leader();
  return l && ReachedAhead(l->type) ? l : nullptr;
}

Sphere* Sphere::newFollower() const {
  Sphere* f = follower();
  return f && ReachedBehind(f->type) ? f : nullptr;
}

void Sphere::SetDirection(int d) {
  if (d != _direction) {
    _direction = d;
    OnDirectionChanged();
  }
}

Sphere* Sphere::GetNext() const {
  const SphereController* path = controller.Get();
  if (!path) {
    return nullptr;
  }
  const auto it = std::find(path->spheres.begin(), path->spheres.end(), this);
  return it == path->spheres.end() ? nullptr : GetNext(int(it - path->spheres.begin()));
}

Sphere* Sphere::GetPrevious() const {
  const SphereController* path = controller.Get();
  if (!path) {
    return nullptr;
  }
  const auto it = std::find(path->spheres.begin(), path->spheres.end(), this);
  return it == path->spheres.end() ? nullptr : GetPrevious(int(it - path->spheres.begin()));
}

Sphere* Sphere::GetNext(int listIndex) const {
  const SphereController* path = controller.Get();
  return path && listIndex >= 1 && listIndex <= int(path->spheres.size())
             ? path->spheres[listIndex - 1]
             : nullptr;
}

Sphere* Sphere::GetPrevious(int listIndex) const {
  const SphereController* path = controller.Get();
  return path && listIndex >= 0 && listIndex + 1 < int(path->spheres.size())
             ? path->spheres[listIndex + 1]
             : nullptr;
}

Sphere* Sphere::GetHead(Sphere* from) {
  while (from && from->leader()) {
    from = from->leader();
  }
  return from;
}

// ---- life -----------------------------------------------------------------------------------

void Sphere::Init(SphereController* pathController) {
  controller.Reset(pathController);
  pathIndex = 0;
  const std::vector<Vec3>& w = pathController->waypoints();
  if (!w.empty()) {
    gameObject()->SetPosition(w[0]);
  }
}

void Sphere::Fly() {
  status = Status::Flying;
  GameState::BeginFlying();
  gameObject()->SetParent(nullptr, true);
}

void Sphere::AddIceCover() {
  if (iceLayer > 0) {
    return;
  }
  iceLayer = 3;
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    iceCover = MakeCover(utils->iceCover, utils->iceCoverSprites, iceLayer);
    PlaceDecorations();
  }
}

// ---- speed ----------------------------------------------------------------------------------

void Sphere::StopSpeedChange() {
  if (speedTween_ != 0) {
    world().tweens.Stop(speedTween_);
    speedTween_ = 0;
  }
}

void Sphere::SetSpeedAtOnce(float s) {
  StopSpeedChange();
  speed = s;
}

void Sphere::SetSpeed(float s) {
  StopSpeedChange();
  if (pushing || replacingPusher || !tweeningTo) {
    speed = s;
  } else {
    ChangeSpeedValue(s, *tweeningTo, GetRemainingTime());
  }
}

void Sphere::ChangeSpeedValue(float from, float to, float time) {
  if (from == to || time == 0) {
    speed = to;
    return;
  }
  speed = from;
  TweenArgs args;
  args.time = time;
  args.ease = Ease::Linear;
  args.onComplete = [this] {
    tweeningTo.reset();
    speedTween_ = 0;
  };
  speedTween_ = world().tweens.Value(*gameObject(), from, to, std::move(args),
                                     [this](float v) { speed = v; });
}

void Sphere::CopyArgs(const Sphere& from) {
  speed = from.speed;
  tweeningTo = from.tweeningTo;
  SetDirection(from.direction());
  isPausing = from.isPausing;
  // Every ball carries its head's backward roll, so whichever ball leads the segment next
  // turns it forward again when the backward effect ends.
  CopyBackwarding(from);
}

void Sphere::BeginBackwarding() {
  isBackwarding = true;
  speedBeforeBackwarding = speed;
  SetSpeedAtOnce(BACKWARD_SPEED);
  SetDirection(-1);
}

void Sphere::CopyBackwarding(const Sphere& from) {
  isBackwarding = from.isBackwarding;
  speedBeforeBackwarding = from.speedBeforeBackwarding;
}

void Sphere::EndBackwarding() {
  isBackwarding = false;
  SetSpeed(speedBeforeBackwarding);
  SetDirection(1);
}

float Sphere::GetRemainingTime() const {
  const SphereController* path = controller.Get();
  return path ? std::max(path->endSlowDownTime - world().Time(), 0.0f) : 0.0f;
}

// ---- the path -------------------------------------------------------------------------------

std::optional<Vec3> Sphere::GetPosition(const Sphere& marker, int side, float distance,
                                        int& index) const {
  const SphereController* path = controller.Get();
  if (!path) {
    return std::nullopt;
  }
  return path->GetPosition(marker.gameObject()->Position(), marker.pathIndex, side, distance,
                           index);
}

Vec3 Sphere::destination() const {
  const std::vector<Vec3>& w = controller->waypoints();
  const int i = _direction == 1 ? pathIndex + 1 : pathIndex;
  return w[std::clamp(i, 0, int(w.size()) - 1)];
}

float Sphere::GetDistance(const Sphere& a, const Sphere& b) {
  const std::vector<Vec3>& w = a.controller->waypoints();
  const float aOffset = Distance(a.gameObject()->Position(), w[a.pathIndex]);
  if (a.pathIndex > b.pathIndex) {
    return -aOffset;
  }
  return a.controller->LengthBetween(a.pathIndex, b.pathIndex) +
         Distance(b.gameObject()->Position(), w[b.pathIndex]) - aOffset;
}

float Sphere::DistanceToIndex() const {
  return Distance(gameObject()->Position(), controller->waypoints()[pathIndex]);
}

float Sphere::GetDistanceToEnd() const {
  return controller->LengthBetween(pathIndex, int(controller->waypoints().size()) - 1);
}

// ---- per frame ------------------------------------------------------------------------------

void Sphere::MyUpdate() {
  if (status == Status::Joining) {
    UpdateJoining();
    return;
  }
  if (status != Status::Moving) {
    return;
  }
  if (Sphere* l = leader()) {
    CopyArgs(*l);
    const SphereController* path = controller.Get();
    Vec3 p;
    if (!path ||
        !path->FindPosition(l->gameObject()->Position(), l->pathIndex, -1, SPACING, p, pathIndex)) {
      return;  // not enough path behind the leader yet: stay put
    }
    gameObject()->SetPosition(p);
    if (!isPausing) {
      UpdateRotation(RollSpeed());
    }
    return;
  }

  if (SphereController::isRushing && _direction == 1) {
    // A lost level's chains: nothing holds them on their way into the hole.
    isPausing = false;
    if (UpdateLeaderPosition(RollSpeed())) {
      UpdateRotation(RollSpeed());
    }
    return;
  }
  const float defaultSpeed = controller->defaultSpeed;
  isPausing = (SphereController::isPausing && Approximately(speed, defaultSpeed)) ||
              (GameState::pauseGame && type != Type::Trace);
  needBackwarding = GameState::IsBackwarding() && Approximately(speed, defaultSpeed);
  if (isPausing) {
    return;
  }
  if (needBackwarding) {
    BeginBackwarding();
  }
  if (UpdateLeaderPosition(speed)) {
    UpdateRotation(speed);
    const bool rollingBack = _direction == -1 && Approximately(speed, REVERSE_SPEED);
    if (rollingBack && !isBackwarding && RearReachedStart()) {
      controller->EndRollBackAtStart(*this);
    }
  }
}

float Sphere::RollSpeed() const {
  return SphereController::isRushing && _direction == 1 ? speed + SphereController::RushBoost()
                                                        : speed;
}

bool Sphere::RearReachedStart() const {
  int behind = 0;
  for (const Sphere* s = follower(); s; s = s->follower()) {
    ++behind;
  }
  // Within one step: a head at the start sways about the first way point.
  const float room = controller->LengthBetween(0, pathIndex) + DistanceToIndex();
  return room <= float(behind) * SPACING + world().DeltaTime() * speed;
}

void Sphere::UpdateJoining() {
  Sphere* jf = jointFollower.Get();
  Sphere* jl = jointLeader.Get();
  std::optional<Vec3> target;
  if (jf) {
    target = GetPosition(*jf, jf->direction(), SPACING, pathIndex);
  } else if (jl) {
    target = GetPosition(*jl, -jl->direction(), RADIUS, pathIndex);
  }
  if (!target) {
    // Both neighbours are gone, or there is no path left for the slot (behind a ball at the
    // very start of the path): the ball goes, and the segment it pushed aside slows back down.
    if (jl) {
      EndPush(*jl->GetHead(), SpeedAfterPush());
      // No slot opened: the part behind closes up on the part ahead again. Left apart while
      // touching, they would never meet, and the part behind would one day roll through.
      if (jf && !jf->leader() && !jl->follower()) {
        jf->SetLeader(jl);
      }
    }
    MyDestroy();
    GameState::EndJoining();
    return;
  }
  GameObject* obj = gameObject();
  obj->SetPosition(SmoothDamp(obj->Position(), *target, velocity, JOIN_TIME, world().DeltaTime()));

  const float joining = world().Time() - beginJointTime;
  const bool reached = (!jf && joining > JOIN_TIME) || (!jl && joining > JOIN_TIME) ||
                       (jf && jl && GetDistance(*jf, *jl) > SLOT_OPEN);
  if (reached) {
    FinishJoining(*target);
  }
}

void Sphere::FinishJoining(const Vec3& target) {
  Sphere* jf = jointFollower.Get();
  Sphere* jl = jointLeader.Get();
  SetLeader(jl);
  // Only a ball that ends up leading its segment drives into a pusher; one that joined behind
  // a leader must not keep the flag, or leaving later would slow the balls behind it.
  const bool replacesPusher = std::exchange(pendingReplacingPusher, false);
  if (!jl) {
    // The ball became a segment head.
    gameObject()->SetPosition(target);
    tweeningTo = jf->tweeningTo;
    CopyBackwarding(*jf);
    SetSpeed(jf->speed);
    if (replacesPusher) {
      if (Sphere* next = GetNext(); next && next->type == Type::Pusher) {
        BeginReplacingPusher(next);
      }
    }
  } else {
    float v = SpeedAfterPush();
    Sphere* head = GetHead();
    // Joining turns the segment forward: a roll-back it was on is over, and the gap is judged
    // afresh once the ball is in.
    const bool endsRollBack = head->direction() == -1 && !head->isBackwarding;
    if (head->pendingEndReplacingPusher) {
      head->pendingEndReplacingPusher = false;
      v -= REPLACE_SPEED;
      GameState::EndReplacingPusher();
    }
    // The segment goes on at the speed of the part behind the slot (of the part ahead when
    // nothing is behind), and so in that part's backward roll, if any, so that the effect's end
    // gives it its speed back. Every ball takes it now, not only as it next moves: a group the
    // ball completes goes in this very step, and the balls behind it carry on with its motion.
    const Sphere& rollFrom = jf ? *jf : *jl;
    for (Sphere* s = head; s; s = s->follower()) {
      if (jf) {
        s->tweeningTo = jf->tweeningTo;
      }
      s->CopyBackwarding(rollFrom);
      s->SetDirection(1);
    }
    if (endsRollBack) {
      GameState::EndReversing();
    }
    EndPush(*head, v);
  }
  controller->lateUpdateSpheres.push_back(this);
}

float Sphere::SpeedAfterPush() const {
  // The pushed segment returns to its speed before the push, corrected by any change of the
  // segment behind since; with no ball behind the slot there is nothing to correct by.
  const float correction = jointFollower ? jointFollower->speed - speedBeforePushing : 0;
  return jointLeader->speed - pushSpeed + correction;
}

void Sphere::EndPush(Sphere& head, float s) {
  head.pushing = false;
  head.SetSpeed(s);
  for (Sphere* ball = head.follower(); ball; ball = ball->follower()) {
    ball->SetSpeedAtOnce(s);
  }
}

void Sphere::MyLateUpdate() {
  if (status != Status::Joining) {
    return;
  }
  status = Status::Moving;
  if (Sphere* jf = jointFollower.Get()) {
    jf->SetLeader(this);
  }
  GameState::EndJoining();
  GameObject* path = controller->gameObject();
  gameObject()->SetParent(path, true);
  if (GameObject* s = shadow.Get()) {
    s->SetParent(path, true);
  }
  for (Sphere* s = follower(); s; s = s->follower()) {
    s->SetSpeedAtOnce(speed);
  }
  controller->OnListSpheresChanged(this, 3);
}

bool Sphere::UpdateLeaderPosition(float s) {
  const std::vector<Vec3>& w = controller->waypoints();
  const int count = int(w.size());
  const float dt = world().DeltaTime();
  GameObject* obj = gameObject();
  const Vec3 position = obj->Position();

  float over = dt * s - Distance(position, destination());
  if (over > 0) {
    // This frame passes the destination: find the segment the step ends on.
    pathIndex += _direction;
    for (int i = pathIndex; i >= 1 && i <= count - 2; i += _direction) {
      over -= Distance(w[i + _direction], w[i]);
      if (over <= 0 || i == count - 2) {
        pathIndex = i;
        break;
      }
    }
  }
  if (pathIndex >= count - 1) {
    isFallingHole = true;
    MyDestroy();
    return false;
  }
  pathIndex = std::max(pathIndex, 0);
  obj->SetPosition(position + (destination() - position).Normalized() * (dt * s));
  return true;
}

void Sphere::Spin(const Vec3& axis, float degrees) {
  if (spinDegrees_ != 0 && (axis.x != spinAxis_.x || axis.y != spinAxis_.y)) {
    ApplySpin();
  }
  spinAxis_ = axis;
  // Two whole turns are no turn at all for the half angle of a rotation, which keeps a long
  // run's sum precise.
  constexpr float TWO_TURNS = 720;
  spinDegrees_ += degrees;
  if (std::fabs(spinDegrees_) >= TWO_TURNS) {
    spinDegrees_ = std::fmod(spinDegrees_, TWO_TURNS);
  }
}

Quat Sphere::SpunRotation() const {
  const Quat rotation = gameObject()->Rotation();
  return spinDegrees_ == 0 ? rotation
                           : (Quat::AngleAxis(spinDegrees_, spinAxis_) * rotation).Normalized();
}

void Sphere::ApplySpin() {
  if (spinDegrees_ != 0) {
    gameObject()->SetRotation(SpunRotation());
    spinDegrees_ = 0;
  }
}

void Sphere::UpdateRotation(const Vec3& v, float rate) {
  if (!spinDrawn || type == Type::Pusher || type == Type::Bomb || type == Type::Trace ||
      type == Type::Convat) {
    return;
  }
  rotateAxis = Vec3{-v.y, v.x, 0}.Normalized();
  Spin(rotateAxis, world().DeltaTime() * -rate);
}

void Sphere::UpdateRotation(float s) {
  if (!spinDrawn || type == Type::Trace || type == Type::Convat) {
    return;
  }
  const Paths* paths = Paths::instance.Get();
  if (const int path = controller->index; paths && path < paths->Count()) {
    if (const Vec3* axis = paths->SpinAxis(path, pathIndex, _direction)) {
      rotateAxis = *axis;
    }
  }
  Spin(rotateAxis, world().DeltaTime() * -ROLL_SPIN * s);
}

// ---- engine hooks ---------------------------------------------------------------------------

void Sphere::Start() {
  SphereController* path = controller.Get();
  if (path && isHeader() && status == Status::Moving && type != Type::Trace) {
    // Enter fast and ease down to the path's speed by the end of the slow-down.
    tweeningTo = path->defaultSpeed;
    SetSpeed(ENTRY_SPEED);
  }
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (!utils) {
    return;
  }
  if (IsOrdinaryColor(type) || type == Type::MultiColor) {
    if (GameObject* s = world().Instantiate(utils->ballShadow)) {
      s->SetParent(path ? path->gameObject() : nullptr, false);
      shadow.Reset(s);
    }
  }
  if (iceLayer > 0) {
    iceCover = MakeCover(utils->iceCover, utils->iceCoverSprites, iceLayer);
  }
  if (protectLayer > 0) {
    protectCover = MakeCover(utils->protectCover, utils->protectCoverSprites, protectLayer);
  }
  PlaceDecorations();
}

void Sphere::Update() {
  const float dt = world().DeltaTime();
  switch (status) {
    case Status::Preparing:
      UpdateRotation(CannonDirection(), PREPARING_SPIN);
      break;
    case Status::Joining:
      if (spinDrawn) {
        ApplySpin();  // the roll so far comes before this turn
        gameObject()->Rotate({0, 0, -JOINING_SPIN * dt});
      }
      break;
    case Status::Flying: {
      GameObject* obj = gameObject();
      const float pace = slomotion ? SLOMOTION_SPEED : FLYING_SPEED;
      obj->SetPosition(obj->Position() + flyingDirection * (dt * pace));
      UpdateRotation(CannonDirection(), FLYING_SPIN);
      break;
    }
    default:
      break;
  }
  PlaceDecorations();
}

void Sphere::OnDestroy() {
  if (status == Status::Destroyed) {
    return;
  }
  // Gone without MyDestroy (the scene ended, or the object was removed directly).
  if (SphereController* path = controller.Get()) {
    path->Forget(this);
  }
  DestroyDecorations(0);
}

// ---- decorations ----------------------------------------------------------------------------

Ref<GameObject> Sphere::MakeCover(const std::string& templateName,
                                  const std::vector<std::string>& sprites, int layers) {
  GameObject* cover = world().Instantiate(templateName);
  if (!cover) {
    return {};
  }
  if (const SphereController* path = controller.Get()) {
    cover->SetParent(path->gameObject(), false);
  }
  if (auto* look = cover->GetComponent<CoverLook>()) {
    // Records allow at most as many layers as there are looks.
    look->sprite = layers >= 1 && layers <= int(sprites.size()) ? sprites[layers - 1] : "";
  }
  return cover;
}

void Sphere::PlaceDecorations() {
  const Vec3 p = gameObject()->Position();
  if (GameObject* s = shadow.Get()) {
    s->SetPosition(p + SHADOW_OFFSET);
  }
  const Vec3 front = p + Vec3{0, 0, -COVER_OFFSET};
  if (GameObject* c = iceCover.Get(); c && iceLayer > 0) {
    c->SetPosition(front);
  }
  if (GameObject* c = protectCover.Get(); c && protectLayer > 0) {
    c->SetPosition(front);
  }
}

void Sphere::DestroyDecorations(float delay) {
  World& w = world();
  for (Ref<GameObject>* decoration : {&shadow, &iceCover, &protectCover}) {
    if (GameObject* obj = decoration->Get()) {
      if (delay > 0) {
        w.Destroy(obj, delay);
      } else {
        w.Destroy(obj);
      }
    }
  }
}
