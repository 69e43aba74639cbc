// Effects on every chain at once: the pause, the backward roll, the warning at the end hole,
// and balls that keep changing colour.

#include "chain/SphereController.h"

#include <algorithm>

#include "chain/Const.h"
#include "chain/EffectFollower.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "shell/LevelController.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// The warning shows while the front ball is nearer the end than this, just in front of the
// hole; its sound plays from this level on.
constexpr float SMOKE_HOLE_DISTANCE = 2.5f;
constexpr Vec3 SMOKE_HOLE_OFFSET{0, 0, -0.4f};
constexpr int WARNING_SOUND_LEVEL = 11;
// Shortest period a change-colour ball accepts; anything shorter would change every frame.
constexpr float MIN_CHANGE_COLOR_RATE = 0.00001f;

// The timed ends of the chain-wide effects run on the play scene's template registry, so they
// go with the scene. Without one there are no chains and no effects.
Behaviour* EffectClock() {
  return MonoUtils::instance.Get();
}

float TimeNow() {
  return World::Current().Time();
}

}  // namespace

void SphereController::Pause() {
  Behaviour* clock = EffectClock();
  if (!clock) {
    return;
  }
  isPausing = true;
  const float end = TimeNow() + Const::PAUSE_TIME;
  endPausedTime = end;
  // A later pause moves the end on; an earlier pause's timer must not let the chains go.
  Timer::Schedule(clock, Const::PAUSE_TIME, [end] {
    if (endPausedTime == end) {
      isPausing = false;
    }
  });
  Sound::PlayIfPresent(Sound::Others::Pause);
}

void SphereController::Backward() {
  if (!EffectClock()) {
    return;
  }
  isPausing = false;  // the roll-back cancels a pause
  StartBackward(Const::BACKWARD_TIME);
}

void SphereController::BackwardAds() {
  StartBackward(Const::BACKWARD_TIME_ADS);
}

void SphereController::StartBackward(float duration) {
  Behaviour* clock = EffectClock();
  if (!clock) {
    return;
  }
  // While the entry stands, heads at their path's speed turn back in their next step.
  GameState::BeginBackwarding();
  endBackwardingTime = TimeNow() + duration;
  Timer::Schedule(clock, duration, [] {
    for (SphereController* path : All()) {
      path->EndBackwarding();
    }
    GameState::EndBackwarding();
  });
  Sound::PlayIfPresent(Sound::Others::MoveBack);
}

void SphereController::RushIntoHole() {
  isRushing = true;
  beginRushTime = TimeNow();
  isPausing = false;
  GameState::pauseGame = false;
  for (SphereController* path : All()) {
    path->world().Cancel(path->spawner_);
  }
}

float SphereController::RushBoost() {
  if (!isRushing) {
    return 0;
  }
  return RUSH_SPEED * std::min(1.0f, (TimeNow() - beginRushTime) / RUSH_RAMP_SECONDS);
}

bool SphereController::AnyChainBall() {
  for (const SphereController* path : All()) {
    for (const Sphere* ball : path->spheres) {
      if (ball->type != SphereType::Trace) {
        return true;
      }
    }
  }
  return false;
}

void SphereController::EndBackwarding() {
  for (Sphere* ball : spheres) {
    if (ball->isHeader() && ball->isBackwarding) {
      ball->EndBackwarding();
    }
  }
}

void SphereController::IUpdateSmokeHole() {
  levelsound = LevelController::GetCurrentLevel();
  if (spheres.empty()) {
    return;
  }
  if (spheres.front()->GetDistanceToEnd() >= SMOKE_HOLE_DISTANCE) {
    if (GameObject* warning = smokeHole.Get()) {
      world().Destroy(warning);
    }
    smokeHole.Reset();
    return;
  }
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (smokeHole || !utils) {
    return;
  }
  smokeHole.Reset(
      EffectFollower::Show(utils->smokeHolePrefab, waypoints().back() + SMOKE_HOLE_OFFSET));
  if (smokeHole && levelsound >= WARNING_SOUND_LEVEL) {
    Sound::PlayIfPresent(Sound::Others::Warming);
  }
}

// ---- change-colour balls --------------------------------------------------------------------

void Sphere::AutoChangeColor(float rate) {
  if (isAutoChangingColor) {
    return;
  }
  isAutoChangingColor = true;
  if (type == Type::Convat) {
    return;  // marked, but an obstacle keeps its look
  }
  if (rate <= MIN_CHANGE_COLOR_RATE) {
    Log::Warn("a change-colour ball needs a period above 0.00001 s; this one keeps its colour");
    return;
  }
  InvokeRepeating("RandomColor", rate, rate, [this] { RandomColor(); });
}

void Sphere::RandomColor() {
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (!utils || utils->NumColors() == 0) {
    return;
  }
  // Any colour, the present one included; the look follows the kind.
  SphereController::ChangeSphereType(*this,
                                     static_cast<Type>(Random::Range(0, utils->NumColors())));
}
