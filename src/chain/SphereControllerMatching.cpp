// The path controller's match check after a join: groups of one kind explode (with their
// neighbours revealed or cracked and their score), pushers with nothing left to push go, and
// the gaps explosions leave are closed by rolling back.

#include "chain/SphereController.h"

#include <algorithm>

#include "chain/EffectFollower.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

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

// A copy of a list of balls that may change while it is walked.
std::vector<Ref<Sphere>> Refs(const std::vector<Sphere*>& balls) {
  return {balls.begin(), balls.end()};
}

}  // namespace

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
        if (ScoreLink* score = ScoreLink::instance.Get()) {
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
  if (BallShooterLink* shooter = BallShooterLink::instance.Get()) {
    shooter->UpdateBalls();
  }
  const int n = int(group.size());
  if (ScoreLink* score = ScoreLink::instance.Get()) {
    score->AddScore(GroupScore(n));
  }
  onGroupExploded.Invoke(group);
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
  // Once every wave has come, the last segment rolls on whatever ends it, a pusher included.
  RollOnLastSegment();
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    Sphere* s = spheres[i];
    if (s->type == SphereType::Pusher || s->follower() || s->status != SphereStatus::Moving) {
      continue;  // only the tails of segments (a ball sliding into its slot is none)
    }
    if (i + 1 == spheres.size()) {
      if (!completeSpawning && DistanceToLast() >= Sphere::FREE_SLOT) {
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
  // A waiting segment faces forward, whichever way it was rolling: the segment behind and the
  // shots that slot into it push it forward. Stopped on a roll-back, it has closed no gap, and
  // the roll-back is over.
  if (const Sphere* head = Sphere::GetHead(sphere);
      head->direction() == -1 && !head->isBackwarding) {
    GameState::EndReversing();
  }
  for (Sphere* s = sphere; s; s = s->leader()) {
    s->SetSpeedAtOnce(0);
    s->tweeningTo.reset();
    s->SetDirection(1);
    if (s->isHeader()) {
      s->EndReplacingPusher();
      s->isBackwarding = false;  // a waiting segment has no speed to go back to
    }
  }
}

void SphereController::Reverse(Sphere* sphere, bool isExploding) {
  if (!isExploding) {
    GameState::BeginReversing();
    DoReverse(sphere);
    return;
  }
  // A short halt after the explosion, then the roll-back, unless the gap has closed. The halt
  // ends any roll-back the segment was on before this one's entry is added.
  Stop(sphere);
  GameState::BeginReversing();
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
    // A roll-back leaves the backward effect's roll: only meeting the segment behind ends it.
    // The effect's end would turn it forward, and its state entry would stay for good.
    s->isBackwarding = false;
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
