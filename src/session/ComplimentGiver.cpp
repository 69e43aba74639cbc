/*
 * Turns an explosion into a compliment, a possible banner and bonus points. The first
 * GiveCompliment updates the caller's combo count and time stamp, looks up the award with Choose,
 * and hands a bonus to the second overload together with the middle ball's position. That one
 * starts the sparks, the label and a timer that adds the points to the ScoreNumber on arrival.
 * Both return the time at which the score is settled, so a caller can wait for it.
 */
#include "session/ComplimentGiver.h"

#include <string>

#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/World.h"
#include "session/BonusText.h"
#include "session/ScoreNumber.h"
#include "session/SpawnAndMoveObjects.h"
#include "shell/AdsLink.h"
#include "shell/CUtils.h"
#include "shell/LevelController.h"
#include "shell/PlainFlags.h"
#include "shell/Timer.h"

namespace {

constexpr int BANNER_FROM_LEVEL = 3;
constexpr float BEND = 0.5f;
constexpr float LABEL_FADE_DELAY = 0.7f;
constexpr float LABEL_FADE_TIME = 0.3f;

void AddScoreNow(int points) {
  if (ScoreNumber* score = ScoreNumber::instance.Get()) {
    score->AddScore(points);
  }
}

void ShowBonusLabel(World& world, const Vec3& position, int bonusScore) {
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (!utils || utils->bonusText.empty()) {
    return;
  }
  GameObject* copy = world.Instantiate(utils->bonusText, position);
  if (!copy) {
    return;
  }
  Ref<BonusText> label(copy->GetComponent<BonusText>());
  if (!label) {
    return;
  }
  // The label stays opaque for 0.7 s, then the tween takes it from 1 to 0 in 0.3 s.
  label->text = "+" + std::to_string(bonusScore);
  TweenArgs fade;
  fade.time = LABEL_FADE_TIME;
  fade.delay = LABEL_FADE_DELAY;
  world.tweens.Value(*copy, 1, 0, fade, [label](float value) {
    if (label) {
      label->OnUpdate(value);
    }
  });
}

}  // namespace

// Either number can match a row, and row order decides when they disagree: combo 5 with a group of
// 9 gives GoodJob and 500, not Awesome. The combo-only rows for 4 and 3 come last, so combo 4 with
// a group of 6 still earns Welldone. With no match the award has no type, bonus or banner.
ComplimentGiver::Award ComplimentGiver::Choose(int combo, int groupSize) {
  using Type = Compliment::Type;
  const int k = combo;
  const int n = groupSize;
  if (k == 5 || n == 5) {
    return {Type::GoodJob, 500, true};
  }
  if (k == 6 || n == 6) {
    return {Type::Welldone, 1000, true};
  }
  if (k == 7 || n == 7) {
    return {Type::Great, 2000, true};
  }
  if (k == 8 || n == 8) {
    return {Type::Excellent, 4000, false};
  }
  if (k > 8 || n >= 9) {
    return {Type::Awesome, 8000, false};
  }
  if (k == 4) {
    return {Type::Fourhit, 0, false};
  }
  if (k == 3) {
    return {Type::Threehit, 0, false};
  }
  return {};
}

float ComplimentGiver::GiveCompliment(Behaviour& controller, Compliment* compliment,
                                      const std::vector<Sphere*>& explodedBalls,
                                      int& numContinuousExplode, float& lastSuccessShootTime) {
  lastSuccessShootTime = controller.world().Time();
  // Raised before the lookup, because Choose expects a count that includes this explosion.
  numContinuousExplode += 1;
  const int n = int(explodedBalls.size());
  const Award award = Choose(numContinuousExplode, n);
  if (award.type && compliment) {
    compliment->DoTask(*award.type);
  }
  if (award.banner && LevelController::GetCurrentLevel() >= BANNER_FROM_LEVEL &&
      PlainFlags::GetNoadsActive() != PlainFlags::NOADS_ON) {
    AdsLink::ShowBannerIfPresent();
    Timer::Schedule(&controller, BANNER_SECONDS, [] { AdsLink::HideBannerIfPresent(); });
  }
  if (award.bonus > 0 && n > 0) {
    // For 5 balls this is index 2, for 6 balls index 3. An empty group or a null middle ball gets
    // no bonus flight, whatever the combo earned.
    if (const Sphere* middle = explodedBalls[std::size_t(n / 2)]) {
      return GiveCompliment(controller, middle->gameObject()->Position(), award.bonus);
    }
  }
  return lastSuccessShootTime;
}

float ComplimentGiver::GiveCompliment(Behaviour& controller, const Vec3& beginPosition,
                                      int bonusScore) {
  World& world = controller.world();
  const MonoUtils* utils = MonoUtils::instance.Get();
  const GameObject* counter = utils ? utils->scoreMoveTarget.Get() : nullptr;
  if (!counter) {
    // Nowhere to fly to: the points still count.
    AddScoreNow(bonusScore);
    ShowBonusLabel(world, beginPosition, bonusScore);
    return world.Time();
  }
  const Vec3 target = counter->Position();
  const Vec3 left = CUtils::GetMiddlePoint(beginPosition, target, BEND);
  const Vec3 right = CUtils::GetMiddlePoint(beginPosition, target, -BEND);
  // Of the two bends, one to each side of the straight line, the one nearer the world's origin
  // wins; a tie takes the right one.
  const Vec3 bend = left.Length() < right.Length() ? left : right;

  if (auto* sparks = controller.gameObject()->GetComponent<SpawnAndMoveObjects>()) {
    sparks->waypoints = {beginPosition, bend - Vec3(0, 0, 1), target - Vec3(0.3f, 0, 0)};
    sparks->Run();
  }
  // Uses the straight distance, not the bent path: 14 units take 2 s. The timer delivers the
  // points, so they arrive even when the controller has no sparks component.
  const float flight = Distance(target, beginPosition) / BONUS_FLIGHT_SPEED;
  Timer::Schedule(&controller, flight, [bonusScore] { AddScoreNow(bonusScore); });
  ShowBonusLabel(world, beginPosition, bonusScore);
  return world.Time() + flight;
}
