// A ball's side of matching: the group it belongs to, its destruction or explosion, setting
// off the booster it carries, losing a cover layer, and replacing a pusher.

#include "chain/Sphere.h"

#include <algorithm>

#include "chain/CoverLook.h"
#include "chain/EffectFollower.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/MultiColorGroup.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "engine/World.h"

namespace {

// The crack of a cover layer sits just in front of its ball and goes after a second.
constexpr Vec3 CRACK_OFFSET{0, 0, -0.3f};
constexpr float CRACK_TIME = 1;

// A path's balls as the multicolour rule sees them.
struct LinkedBalls {
  using Ball = Sphere*;
  static constexpr Sphere* NONE = nullptr;
  Sphere* NewLeader(const Sphere* b) const { return b->newLeader(); }
  Sphere* NewFollower(const Sphere* b) const { return b->newFollower(); }
  std::vector<Sphere*> Run(Sphere* b) const { return b->GetTheSames(); }
};

}  // namespace

// ---- groups ---------------------------------------------------------------------------------

std::vector<Sphere*> Sphere::GetTheSames() {
  // Stones never match by kind; a bomb's blast takes them with the balls around them.
  const bool stone = type == Type::Convat;
  if (stone && !willExplode) {
    return {};
  }
  // Two neighbours belong together when they have this ball's kind or are both bomb-marked.
  auto joins = [this, stone](const Sphere& next, const Sphere& current) {
    return (!stone && next.type == type) || (next.willExplode && current.willExplode);
  };
  Sphere* front = this;
  while (Sphere* ahead = front->leader()) {
    if (!joins(*ahead, *front)) {
      break;
    }
    front = ahead;
  }
  std::vector<Sphere*> group{front};
  for (Sphere* s = front->follower(); s && joins(*s, *group.back()); s = s->follower()) {
    group.push_back(s);
  }
  return group;
}

std::vector<Sphere*> Sphere::GetTheSamesOfMultiColor() {
  return MultiColorGroup(LinkedBalls{}, this);
}

std::vector<Sphere*> Sphere::GetAroundSpheres(int radius) {
  std::vector<Sphere*> ahead;
  for (Sphere* s = leader(); s && int(ahead.size()) < radius; s = s->leader()) {
    ahead.push_back(s);
  }
  std::vector<Sphere*> around = std::move(ahead);
  around.push_back(this);
  int behind = 0;
  for (Sphere* s = follower(); s && behind < radius && s->type != Type::Pusher;
       s = s->follower(), ++behind) {
    around.push_back(s);
  }
  return around;
}

// ---- a ball leaving -------------------------------------------------------------------------

void Sphere::MyDestroy() {
  if (status == Status::Destroyed || leaving_) {
    return;
  }
  leaving_ = true;

  // The last ball of a segment rolling back to close a gap: with it the roll-back is over.
  const bool inChain = status == Status::Moving || status == Status::Exploding;
  if (inChain && !leader() && !follower() && direction() == -1 && !isBackwarding &&
      !GameState::IsBackwarding()) {
    GameState::EndReversing();
  }

  // Leave the chain: the segment behind carries on with this ball's motion.
  if (Sphere* f = follower()) {
    f->_leader.Reset();
    if (status == Status::Moving || (status == Status::Exploding && f->status == Status::Moving)) {
      if (replacingPusher || pendingReplacingPusher) {
        speed -= REPLACE_SPEED;
      }
      for (Sphere* s = f; s; s = s->follower()) {
        s->tweeningTo = tweeningTo;
        // Cut off from the head, these balls take no more part in its pusher replacement:
        // exploding group balls among them that carry its flags must not take its extra speed
        // off them a second time.
        s->replacingPusher = false;
        s->pendingReplacingPusher = false;
      }
      f->pushing = pushing;
      f->CopyBackwarding(*this);
      f->SetSpeed(speed);
      for (Sphere* s = f->follower(); s; s = s->follower()) {
        s->SetSpeedAtOnce(speed);
      }
    }
  }
  if (Sphere* l = leader()) {
    l->_follower.Reset();
  }
  _leader.Reset();
  _follower.Reset();
  EndReplacingPusher();

  World& w = world();
  if (status == Status::Exploding) {
    if (auto* volume = gameObject()->GetComponent<Collider>()) {
      volume->enabled = false;
    }
    w.Destroy(gameObject(), EXPLODE_TIME);
    DestroyDecorations(EXPLODE_TIME);
    GameObject* obj = gameObject();
    const Vec3 size = obj->LocalScale();
    // The shadow shrinks with its ball, so no shadow is ever left without one.
    const Ref<GameObject> shade = shadow;
    const Vec3 shadeSize = shade ? shade->LocalScale() : Vec3{};
    TweenArgs shrink;
    shrink.time = EXPLODE_TIME;
    w.tweens.Value(*obj, 1, 0, shrink, [obj, size, shade, shadeSize](float f) {
      obj->SetLocalScale(size * f);
      if (GameObject* s = shade.Get()) {
        s->SetLocalScale(shadeSize * f);
      }
    });
  } else {
    w.Destroy(gameObject());
    DestroyDecorations(0);
    if (isFallingHole && type != Type::Pusher && type != Type::Trace) {
      onFellIntoHole.Invoke();
    }
  }

  onDestroyed.Invoke(this);
  status = Status::Destroyed;
}

void Sphere::Explode() {
  status = Status::Exploding;
  MyDestroy();
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    EffectFollower::Show(utils->sphereExplosion, gameObject()->Position());
  }
}

void Sphere::CheckBooster() {
  if (!isBallHasBooster) {
    return;
  }
  isBallHasBooster = false;  // a booster goes off once
  onBoosterSetOff.Invoke(ballBoosterType);
}

void Sphere::BreakIce() {
  RemoveLayer(true);
}

void Sphere::BreakProtect() {
  RemoveLayer(false);
}

void Sphere::RemoveLayer(bool ice) {
  int& layers = ice ? iceLayer : protectLayer;
  if (layers <= 0) {
    return;
  }
  --layers;
  const MonoUtils* utils = MonoUtils::instance.Get();
  Ref<GameObject>& cover = ice ? iceCover : protectCover;
  if (layers == 0) {
    if (GameObject* gone = cover.Get()) {
      world().Destroy(gone);
    }
    cover.Reset();
  } else if (GameObject* shown = cover.Get(); shown && utils) {
    const std::vector<std::string>& looks =
        ice ? utils->iceCoverSprites : utils->protectCoverSprites;
    if (auto* look = shown->GetComponent<CoverLook>()) {
      look->sprite = layers <= int(looks.size()) ? looks[layers - 1] : "";
    }
  }
  if (!utils) {
    return;
  }
  // The crack effect is chosen by the layers left.
  const std::vector<std::string>& cracks = ice ? utils->breakIceFx : utils->breakProtectFx;
  if (layers < int(cracks.size())) {
    if (GameObject* crack = EffectFollower::Follow(cracks[layers], *gameObject(), CRACK_OFFSET)) {
      world().Destroy(crack, CRACK_TIME);
    }
  }
}

// ---- pusher replacement ---------------------------------------------------------------------

void Sphere::BeginReplacingPusher(Sphere* pusher) {
  if (pusher) {
    pusher->Explode();
  }
  const SphereController* path = controller.Get();
  const bool isFirst = path && !path->spheres.empty() && path->spheres.front() == this;
  if (isFirst || GameState::IsReplacingPusher() || leader()) {
    return;
  }
  SetSpeedAtOnce(speed + REPLACE_SPEED);
  replacingPusher = true;
  GameState::BeginReplacingPusher();
}

void Sphere::EndReplacingPusher() {
  if (replacingPusher) {
    replacingPusher = false;
    GameState::EndReplacingPusher();
  }
  pendingEndReplacingPusher = false;
}
