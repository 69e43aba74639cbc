// Trigger contacts of a ball: shots landing in a chain (inserted, or acting as colour shots,
// bombs and obstacle breakers), segments catching up with the segment ahead, joining balls
// finding their neighbours, pick-ups and boss hazards.

#include "chain/Sphere.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "chain/CoverLook.h"
#include "chain/EffectFollower.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/SessionLinks.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "engine/World.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// Recolouring and obstacle effects go after this long.
constexpr float EFFECT_TIME = 3;
// A boss fire ball that struck goes this long after.
constexpr float HAZARD_LINGER = 0.05f;
// A candidate slot wins when it is nearer, or better aligned with the flight, by this factor.
constexpr float SIDE_FACTOR = 1.5f;
// Colour shots and bombs act on this many balls either side of the one they touch.
constexpr int AROUND_RADIUS = 2;
// Hazards stack covers only so far: protection up to 2 layers, ice up to 3.
constexpr int MAX_PROTECT_BEFORE_HAZARD = 1;
constexpr int MAX_ICE_BEFORE_HAZARD = 2;
// Of every 30 thunder strikes that pass the test, the 15th to the 30th freeze a ball.
constexpr int THUNDER_FIRST_FREEZE = 15;
constexpr int THUNDER_CYCLE = 30;

const MonoUtils* Utils() {
  return MonoUtils::instance.Get();
}

// The template of an effect in the scene's registry; empty when there is no registry.
std::string EffectName(std::string MonoUtils::*field) {
  const MonoUtils* utils = Utils();
  return utils ? utils->*field : std::string();
}

void ShowForAWhile(std::string MonoUtils::*field, const Vec3& position) {
  if (GameObject* effect = EffectFollower::Show(EffectName(field), position)) {
    World::Current().Destroy(effect, EFFECT_TIME);
  }
}

int IndexOf(const SphereController& path, const Sphere* ball) {
  const auto it = std::find(path.spheres.begin(), path.spheres.end(), ball);
  return it == path.spheres.end() ? -1 : int(it - path.spheres.begin());
}

}  // namespace

// ---- dispatch -------------------------------------------------------------------------------

void Sphere::OnTriggerEnter(GameObject& other) {
  const std::string& tag = other.tag;
  if (tag == "Sphere") {
    if (Sphere* ball = other.GetComponent<Sphere>()) {
      MeetBall(*ball);
    }
    return;
  }
  const bool flowerTakesShots =
      tag == "Key" && (FlowerLink::flowerbosterNobom || FlowerLink::flowerdanNobom);
  if (status == Status::Flying && (tag == "Item" || flowerTakesShots)) {
    // The item (or flower) acts on its own side.
    GameState::EndFlying();
    if (GameObject* s = shadow.Get()) {
      world().Destroy(s);
      shadow.Reset();
    }
    Explode();
    return;
  }
  if (status != Status::Moving) {
    return;
  }
  const bool color = IsOrdinaryColor(type);
  if (tag == "Boss3Fire" && iceLayer == 0 && protectLayer <= MAX_PROTECT_BEFORE_HAZARD && color) {
    if (auto* volume = other.GetComponent<Collider>()) {
      volume->enabled = false;
    }
    world().Destroy(&other, HAZARD_LINGER);
    EffectFollower::Show(EffectName(&MonoUtils::boss3FireHit), gameObject()->Position());
    AddLayer(false);
  } else if (tag == "IceFire" && protectLayer == 0 && iceLayer <= MAX_ICE_BEFORE_HAZARD && color) {
    if (auto* volume = other.GetComponent<Collider>()) {
      volume->enabled = false;
    }
    world().Destroy(&other, HAZARD_LINGER);
    EffectFollower::Show(EffectName(&MonoUtils::boss3FireHit), gameObject()->Position());
    AddLayer(true);
  } else if (tag == "thunder" && iceLayer == 0 && protectLayer == 0 && type != Type::Hidden &&
             type != Type::Black && type != Type::Convat) {
    // One count for every ball of every level; only reaching the cycle's end resets it.
    if (++soluongbang < THUNDER_FIRST_FREEZE) {
      return;
    }
    EffectFollower::Show(EffectName(&MonoUtils::boss3FireHit), gameObject()->Position());
    AddLayer(true);
    if (soluongbang >= THUNDER_CYCLE) {
      soluongbang = 0;
    }
  }
}

void Sphere::OnTriggerExit(GameObject& other) {
  if (other.tag != "Sphere" || status != Status::Flying) {
    return;
  }
  if (const Sphere* ball = other.GetComponent<Sphere>(); ball && ball->type == Type::Pusher) {
    touchedPusher.Reset();
  }
}

void Sphere::MeetBall(Sphere& other) {
  switch (status) {
    case Status::Moving:
      if (isHeader() && other.status == Status::Moving && &other == GetNext()) {
        CatchUp(other);
      }
      break;
    case Status::Flying:
      // A ball outside every chain is no target.
      if (other.status == Status::Moving && other.controller) {
        Strike(other);
      }
      break;
    case Status::Joining:
      TouchWhileJoining(other);
      break;
    default:
      break;
  }
}

// ---- segments meeting -----------------------------------------------------------------------

void Sphere::CatchUp(Sphere& tail) {
  // One of the two was rolling back to close a gap; a segment rolling back meets one moving
  // backward the same way, and that meeting must end its roll-back too.
  const bool tailRollsBack = tail.direction() == -1 && !tail.GetHead()->isBackwarding;
  const bool reversing = tail.direction() != direction() || (isBackwarding && tailRollsBack);
  if (tail.type == Type::Pusher) {
    BeginReplacingPusher(&tail);
    return;
  }
  if (replacingPusher && !pushing) {
    // The replacement has reached the segment the pusher was pushing.
    replacingPusher = false;
    GameState::EndReplacingPusher();
    pendingEndReplacingPusher = false;
    SetSpeed(speed - REPLACE_SPEED);
  }
  // The front segment takes on this segment's motion; its head inherits the flags that say
  // how this head is moving.
  for (Sphere* s = &tail; s; s = s->leader()) {
    s->tweeningTo = tweeningTo;
    s->SetDirection(direction());
    if (!s->isHeader()) {
      s->SetSpeedAtOnce(speed);
      continue;
    }
    if (replacingPusher && pushing) {
      replacingPusher = false;
      s->pendingEndReplacingPusher = true;
    }
    if (pendingEndReplacingPusher) {
      pendingEndReplacingPusher = false;
      s->pendingEndReplacingPusher = true;
    }
    if (pushing) {
      pushing = false;
      s->pushing = true;
    }
    s->CopyBackwarding(*this);
    s->SetSpeed(speed);
  }
  SetLeader(&tail);

  if (!reversing) {
    return;  // segments meeting while both roll forward look for no match
  }
  // On the controller: the roll-back's entry must end even if this ball goes first.
  const Ref<Sphere> meeting(this);
  Timer::Schedule(controller.Get(), 0, [meeting] {
    GameState::EndReversing();
    if (Sphere* at = meeting.Get(); at && !at->IsLeaving() && at->controller) {
      at->controller->OnListSpheresChanged(at, 3);
    }
  });
}

// ---- shots ----------------------------------------------------------------------------------

void Sphere::Strike(Sphere& target) {
  controller = target.controller;
  if (target.iceLayer > 0) {
    target.BreakIce();
  }
  if (target.type == Type::Pusher) {
    touchedPusher.Reset(&target);  // passes through and flies on
    return;
  }
  if (type == Type::Color) {
    RecolorAround(target);
  } else if (type == Type::Bomb) {
    EffectFollower::Show(EffectName(&MonoUtils::bombExplosion),
                         target.gameObject()->Position() + EffectFollower::IN_FRONT);
    SphereController* path = controller.Get();
    MyDestroy();
    path->OnBombTouchSphere(&target);
    Sound::PlayIfPresent(Sound::Others::Explosion);
  } else if (target.type == Type::Convat) {
    BreakObstacle(target);
  } else {
    InsertBeside(target);
  }
}

void Sphere::RecolorAround(Sphere& target) {
  SphereController* path = controller.Get();
  MyDestroy();
  const auto color = static_cast<Type>(colorIndex);
  const std::string effect = EffectName(&MonoUtils::colorExplosion);
  for (Sphere* s : target.GetAroundSpheres(AROUND_RADIUS)) {
    if (s->type == Type::Convat) {
      continue;
    }
    SphereController::ChangeSphereType(*s, color);
    if (GameObject* fx =
            EffectFollower::Follow(effect, *s->gameObject(), EffectFollower::IN_FRONT)) {
      world().Destroy(fx, EFFECT_TIME);
    }
  }
  GameState::EndFlying();
  // Recoloured balls are not matched now; only the gaps are looked at again.
  path->ArrangeSpheres(false);
  Sound::PlayIfPresent(Sound::Others::ChangeColor);
}

void Sphere::BreakObstacle(Sphere& obstacle) {
  SphereController* path = controller.Get();
  const Vec3 at = obstacle.gameObject()->Position() + EffectFollower::IN_FRONT;
  MyDestroy();
  obstacle.MyDestroy();
  ShowForAWhile(&MonoUtils::colorExplosion, at);
  Sound::PlayIfPresent(Sound::Others::Explosion);
  GameState::EndFlying();
  path->ArrangeSpheres(false);
}

void Sphere::InsertBeside(Sphere& target) {
  Sound::PlayIfPresent(Sound::Others::Hit);
  GameState::EndFlying();
  status = Status::Joining;
  GameState::BeginJoining();

  // The two candidate slots, one ball ahead of the target and one behind; near an end of the
  // path, along the target's heading instead.
  const Vec3 at = target.gameObject()->Position();
  int unused = 0;
  std::optional<Vec3> ahead = GetPosition(target, 1, SPACING, unused);
  std::optional<Vec3> behind = GetPosition(target, -1, SPACING, unused);
  if (!ahead || !behind) {
    const Vec3 d = (target.destination() - at).Normalized();
    ahead = at + d * SPACING;
    behind = at - d * SPACING;
  }
  const bool goAhead = ChoosesAhead(gameObject()->Position(), flyingDirection, *ahead, *behind);

  SphereController& path = *controller;
  int index = IndexOf(path, &target);
  assert(index >= 0 && "a moving ball with a controller is on its path");
  if (index < 0) {
    index = int(path.spheres.size());
  }
  if (goAhead) {
    jointLeader.Reset(target.leader());
    jointFollower.Reset(&target);
  } else {
    jointLeader.Reset(&target);
    jointFollower.Reset(target.follower());
    index = std::min(index + 1, int(path.spheres.size()));
  }
  path.Insert(this, index);
  PushHeadToJoin();
  beginJointTime = world().Time();
  if (!jointLeader && touchedPusher) {
    // Passed through a pusher and lands at the front of the segment behind it.
    pendingReplacingPusher = true;
  }
}

bool Sphere::ChoosesAhead(const Vec3& shot, const Vec3& flight, const Vec3& ahead,
                          const Vec3& behind) {
  // Distances are compared squared.
  const float dA = (shot - ahead).SqrLength();
  const float dB = (shot - behind).SqrLength();
  const float angA = AngleDegrees(flight, ahead - shot);
  const float angB = AngleDegrees(flight, behind - shot);
  if (dA < dB) {
    return dA <= dB / SIDE_FACTOR || !(angB < angA / SIDE_FACTOR);
  }
  return dB > dA / SIDE_FACTOR && angA < angB / SIDE_FACTOR;
}

void Sphere::PushHeadToJoin() {
  Sphere* slotLeader = jointLeader.Get();
  if (!slotLeader) {
    return;
  }
  Sphere* head = slotLeader->GetHead();
  speedBeforePushing = head->speed;
  // The part ahead of the slot rolls away; the part behind goes on with the segment's motion.
  // Its balls copy the head only as they move, so it takes that motion now: a change the head
  // took in this same step (a pusher replacement begun, a catch-up) would not reach it, and the
  // join's end, which measures the part behind against the head's speed here, would take that
  // change off twice.
  if (Sphere* behind = slotLeader->follower()) {
    behind->CopyArgs(*head);
    behind->_leader.Reset();
  }
  // Rolling back, the part ahead opens the slot by slowing its roll: hurrying, it would run
  // back through the slot into the part behind.
  pushSpeed = head->direction() == -1 ? -std::min(head->speed, PUSH_SPEED) : PUSH_SPEED;
  head->SetSpeedAtOnce(head->speed + pushSpeed);
  head->pushing = true;
  slotLeader->_follower.Reset();
}

void Sphere::EndReplacementBehind() {
  Sphere* behind = jointFollower.Get();
  Sphere* head = behind ? behind->GetHead() : nullptr;
  if (!head || !head->replacingPusher || head->pushing) {
    return;
  }
  // The segment behind drove on to take a pusher's place, and has reached the segment ahead
  // through this ball: its replacement is over, as when it meets that segment itself.
  // Driving on, it would outrun the slot it must open.
  head->EndReplacingPusher();
  head->SetSpeed(head->speed - REPLACE_SPEED);
}

void Sphere::TouchWhileJoining(Sphere& other) {
  if (jointLeader && jointFollower) {
    return;
  }
  if (!jointLeader && &other == GetNext()) {
    if (other.type == Type::Pusher) {
      pendingReplacingPusher = true;
    } else {
      jointLeader.Reset(&other);
      EndReplacementBehind();
      PushHeadToJoin();
    }
    return;
  }
  // A ball that entered behind this one as its follower is placed from this ball: taking it
  // for the slot's follower would have each chase the other along the path.
  if (!jointFollower && &other == GetPrevious() && other.leader() != this) {
    jointFollower.Reset(&other);
  }
}

void SphereController::Insert(Sphere* sphere, int at) {
  spheres.insert(spheres.begin() + at, sphere);
  if (IsOrdinaryColor(sphere->type)) {
    Add2ListTypes(sphere->type);
  } else if (sphere->type == SphereType::MultiColor) {
    listMultiColors.push_back(sphere);
  } else if (sphere->type == SphereType::Hidden) {
    // Counted by its real colour, as it is uncounted when it goes.
    Add2ListTypes(sphere->hiddenType);
  }
  sphere->onDestroyed.Subscribe(*this, [this](Sphere* gone) { OnSphereDestroyed(gone); });
}

void SphereController::OnBombTouchSphere(Sphere* sphere) {
  for (Sphere* s : sphere->GetAroundSpheres(AROUND_RADIUS)) {
    s->willExplode = true;
  }
  const Ref<Sphere> touched(sphere);
  Timer::Schedule(this, 0, [this, touched] {
    GameState::EndFlying();
    if (Sphere* at = touched.Get(); at && !at->IsLeaving()) {
      OnListSpheresChanged(at, 1);
    }
  });
}

// ---- covers added by boss hazards -------------------------------------------------------------

void Sphere::AddLayer(bool ice) {
  const MonoUtils* utils = Utils();
  int& layers = ice ? iceLayer : protectLayer;
  Ref<GameObject>& cover = ice ? iceCover : protectCover;
  ++layers;
  if (!utils) {
    return;
  }
  const std::vector<std::string>& looks = ice ? utils->iceCoverSprites : utils->protectCoverSprites;
  if (!cover) {
    cover = MakeCover(ice ? utils->iceCover : utils->protectCover, looks, layers);
  } else if (auto* look = cover->GetComponent<CoverLook>()) {
    look->sprite = layers <= int(looks.size()) ? looks[layers - 1] : "";
  }
  PlaceDecorations();
}
