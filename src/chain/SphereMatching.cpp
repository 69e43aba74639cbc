// Matching and its consequences: groups of one kind, explosions and their neighbours, the
// destruction of a ball, pushers leaving the chain, and closing the gaps explosions leave.

#include "chain/Sphere.h"

#include <algorithm>

#include "chain/CoverLook.h"
#include "chain/EffectFollower.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/MultiColorGroup.h"
#include "chain/SessionLinks.h"
#include "chain/SphereController.h"

#include <cmath>
#include "engine/Contacts.h"
#include "engine/World.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// The crack of a cover layer sits just in front of its ball and goes after a second.
constexpr Vec3 CRACK_OFFSET{0, 0, -0.3f};
constexpr float CRACK_TIME = 1;
// A segment stopped by an explosion waits this long before it rolls back.
constexpr float REVERSE_DELAY = 0.3f;
// A pusher exploding at the front scores more than any group.
constexpr int FRONT_PUSHER_SCORE = 10000;
// Multicolour balls look for runs of at least this many.
constexpr int MIN_GROUP = 3;

bool HasLayers(const Sphere& ball) {
  return ball.iceLayer > 0 || ball.protectLayer > 0;
}

bool Contains(const std::vector<Sphere*>& balls, const Sphere* ball) {
  return std::find(balls.begin(), balls.end(), ball) != balls.end();
}

// A path's balls as the multicolour rule sees them.
struct LinkedBalls {
  using Ball = Sphere*;
  static constexpr Sphere* NONE = nullptr;
  Sphere* NewLeader(const Sphere* b) const { return b->newLeader(); }
  Sphere* NewFollower(const Sphere* b) const { return b->newFollower(); }
  std::vector<Sphere*> Run(Sphere* b) const { return b->GetTheSames(); }
};

// A copy of a list of balls that may change while it is walked.
std::vector<Ref<Sphere>> Refs(const std::vector<Sphere*>& balls) {
  return {balls.begin(), balls.end()};
}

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

// ---- the match check ------------------------------------------------------------------------

void SphereController::OnListSpheresChanged(Sphere* sphere, int minForExploding) {
  bool isExploding = false;
  const bool isMultiColor = sphere->type == SphereType::MultiColor;
  // A multicolour ball leading a segment that has another segment ahead waits for it.
  const Sphere* ahead = isMultiColor && sphere->isHeader() ? sphere->GetNext() : nullptr;
  if (!ahead || ahead->type == SphereType::Pusher) {
    const std::vector<Sphere*> group =
        isMultiColor ? sphere->GetTheSamesOfMultiColor() : sphere->GetTheSames();
    if (!group.empty() && int(group.size()) >= minForExploding &&
        group.front()->type != SphereType::Hidden) {
      ExplodeGroup(group);
      isExploding = true;
    }
    if (!isExploding && !isMultiColor) {
      const std::vector<Ref<Sphere>> multiColors = Refs(listMultiColors);
      for (auto it = multiColors.rbegin(); it != multiColors.rend(); ++it) {
        if (Sphere* m = it->Get(); m && Contains(listMultiColors, m)) {
          OnListSpheresChanged(m, MIN_GROUP);
        }
      }
    }
    // Pushers with nothing left to push.
    const std::vector<Ref<Sphere>> pushers = Refs(listPushers);
    for (auto it = pushers.rbegin(); it != pushers.rend(); ++it) {
      Sphere* p = it->Get();
      if (!p || !Contains(listPushers, p) || !p->isHeader()) {
        continue;
      }
      const Sphere* next = p->GetNext();
      if (!next || next->type == SphereType::Pusher) {
        p->Explode();
        if (ScoreLink* score = ScoreLink::instance) {
          score->AddScore(FRONT_PUSHER_SCORE);
        }
      }
    }
  }
  ArrangeSpheres(isExploding);
}

void SphereController::ExplodeGroup(const std::vector<Sphere*>& group) {
  Sphere* front = group.front();
  Sphere* back = group.back();
  if (!HasLayers(*front)) {
    RevealHiddenSphere(front->leader());
    BreakIceSphere(front->leader());
  }
  if (!HasLayers(*back)) {
    RevealHiddenSphere(back->follower());
    BreakIceSphere(back->follower());
  }
  // Every leaving ball carries its head's pusher replacement, so the balls behind the group
  // lose the replacement's extra speed when they carry on. Only the head owns the replacement
  // and its state entry: a head ahead of the group drives on, and its entry stays until its
  // replacement ends.
  const Sphere* head = front->GetHead();
  const bool replacing = head->replacingPusher || head->pendingReplacingPusher;
  for (Sphere* s : group) {
    if (!HasLayers(*s)) {
      s->status = SphereStatus::Exploding;
      if (s != head) {
        s->pendingReplacingPusher = replacing;
      }
    }
  }
  // Layered balls stay and lose one layer.
  for (Sphere* s : group) {
    if (s->iceLayer > 0) {
      s->BreakIce();
      s->willExplode = false;
    } else if (s->protectLayer > 0) {
      s->BreakProtect();
      s->willExplode = false;
    } else {
      s->Explode();
      s->CheckBooster();
    }
  }
  if (BallShooterLink* shooter = BallShooterLink::instance) {
    shooter->UpdateBalls();
  }
  const int n = int(group.size());
  if (ScoreLink* score = ScoreLink::instance) {
    score->AddScore(GroupScore(n));
  }
  if (MainControllerLink* session = MainControllerLink::instance) {
    session->BigExplode(group);
    session->HitBoss2(group);
    session->GiveCompliment(group);
    session->SpawnRandomItem(group);
  }
  Sound::PlayIfPresent(Sound::Others::Match);
}

void SphereController::RevealHiddenSphere(Sphere* sphere) {
  if (!sphere || sphere->type != SphereType::Hidden) {
    return;
  }
  // Already counted in the colour registry by its real colour.
  sphere->type = sphere->hiddenType;
  if (const MonoUtils* utils = MonoUtils::instance.Get()) {
    EffectFollower::Follow(utils->hiddenExplosion, *sphere->gameObject(), EffectFollower::IN_FRONT);
  }
  Sound::PlayIfPresent(Sound::Others::BallHidden);
}

void SphereController::BreakIceSphere(Sphere* sphere) {
  if (sphere && sphere->iceLayer > 0) {
    sphere->BreakIce();
    Sound::PlayIfPresent(Sound::Others::Bang);
  }
}

// ---- gap closing ----------------------------------------------------------------------------

void SphereController::ArrangeSpheres(bool isExploding) {
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    Sphere* s = spheres[i];
    if (s->type == SphereType::Pusher || s->follower() || s->status != SphereStatus::Moving) {
      continue;  // only the tails of segments (a ball sliding into its slot is none)
    }
    if (i + 1 == spheres.size()) {
      if (completeSpawning) {
        RollOnLastSegment();
      } else if (DistanceToLast() >= Sphere::FREE_SLOT) {
        Stop(s);
      }
      continue;
    }
    const Sphere* p = spheres[i + 1];
    if (p->status != SphereStatus::Moving) {
      continue;  // the gap is a slot a ball is sliding into
    }
    const bool endsMatch = p->type == SphereType::Pusher || p->type == SphereType::MultiColor ||
                           s->type == SphereType::MultiColor || s->type == p->type;
    if (!endsMatch) {
      Stop(s);
    } else if (!GameState::IsReversing()) {
      Reverse(s, isExploding);
    }
  }
}

void SphereController::RollOnLastSegment() {
  if (!completeSpawning || spheres.empty()) {
    return;
  }
  Sphere* head = spheres.back()->GetHead();
  if (head && head->status == SphereStatus::Moving && head->direction() == 1 && !head->tweeningTo &&
      std::fabs(head->speed) < 0.00001f) {
    head->SetSpeedAtOnce(defaultSpeed);
  }
}

void SphereController::Stop(Sphere* sphere) {
  for (Sphere* s = sphere; s; s = s->leader()) {
    s->SetSpeedAtOnce(0);
    s->tweeningTo.reset();
    if (s->isHeader()) {
      s->EndReplacingPusher();
      s->isBackwarding = false;  // a waiting segment has no speed to go back to
    }
  }
}

void SphereController::Reverse(Sphere* sphere, bool isExploding) {
  GameState::BeginReversing();
  if (!isExploding) {
    DoReverse(sphere);
    return;
  }
  // A short halt after the explosion, then the roll-back, unless the gap has closed.
  Stop(sphere);
  const Ref<Sphere> tail(sphere);
  Timer::Schedule(this, REVERSE_DELAY, [this, tail] {
    Sphere* s = tail.Get();
    if (s && !s->IsLeaving() && !s->follower()) {
      DoReverse(s);
    } else {
      GameState::EndReversing();
    }
  });
}

void SphereController::DoReverse(Sphere* sphere) {
  for (Sphere* s = sphere; s; s = s->leader()) {
    s->SetSpeedAtOnce(Sphere::REVERSE_SPEED);
    s->tweeningTo.reset();
    s->SetDirection(-1);
    if (s->isHeader()) {
      s->EndReplacingPusher();
    }
  }
  Sound::PlayIfPresent(Sound::Others::Bang);
}

void SphereController::EndRollBackAtStart(Sphere& head) {
  // Nothing is left behind to meet: the segment rolls on along the path, and the spawner
  // feeds it as it does any last segment.
  for (Sphere* s = &head; s; s = s->follower()) {
    s->SetDirection(1);
    s->SetSpeedAtOnce(defaultSpeed);
    s->tweeningTo.reset();
  }
  GameState::EndReversing();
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
      if (auto* session = MainControllerLink::instance) {
        session->IncreaseFallingHole();
      }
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
  MainControllerLink* session = MainControllerLink::instance;
  BallShooterLink* shooter = BallShooterLink::instance;
  switch (ballBoosterType) {
    case BallBoosterType::Rain:
      if (session) {
        session->StartRainBomb();
      }
      break;
    case BallBoosterType::Bomb:
      if (shooter) {
        shooter->CreateBomb();
      }
      break;
    case BallBoosterType::MultiColor:
      if (shooter) {
        shooter->CreateMultiColors();
      }
      break;
    case BallBoosterType::Color:
      if (shooter) {
        shooter->CreateColor();
      }
      break;
    case BallBoosterType::Backward:
      if (session) {
        session->DoBackwardAction();
      }
      break;
  }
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
