#include "session/ItemKinds.h"

#include <vector>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "session/RainOfBombs.h"
#include "session/SpawnAndMoveObjects.h"
#include "shell/CUtils.h"

namespace {

// The coin sparks bend this far to one side on their way.
constexpr float COIN_BEND = 0.5f;
// They fly in front of the board and the balls.
constexpr Vec3 COIN_DEPTH{0, 0, 1};

// Runs a power-up of the cannon, which ends the shot's flight when the ball is loaded. With no
// cannon in the scene the flight ends here, so it is not left open.
void WithCannon(void (BallShooter::*powerUp)()) {
  if (BallShooter* shooter = BallShooter::instance.Get()) {
    (shooter->*powerUp)();
  } else {
    GameState::EndFlying();
  }
}

}  // namespace

void ItemBomb::DoTask() {
  Item::DoTask();
  WithCannon(&BallShooter::CreateBomb);
}

void ItemColor::DoTask() {
  Item::DoTask();
  WithCannon(&BallShooter::CreateColor);
}

void ItemMultiColor::DoTask() {
  Item::DoTask();
  WithCannon(&BallShooter::CreateMultiColors);
}

void ItemPause::DoTask() {
  Item::DoTask();
  SphereController::Pause();
  GameState::EndFlying();
}

void ItemBackward::DoTask() {
  Item::DoTask();
  SphereController::Backward();
  GameState::EndFlying();
}

void ItemRainBomb::DoTask() {
  Item::DoTask();
  GameState::EndFlying();
  RainOfBombs::Start();
}

void ItemCoin::DoTask() {
  Item::DoTask();
  const MonoUtils* utils = MonoUtils::instance.Get();
  const GameObject* target = utils ? utils->coinMoveTarget.Get() : nullptr;
  const MainController* session = MainController::instance.Get();
  auto* sparks = session ? session->gameObject()->GetComponent<SpawnAndMoveObjects>() : nullptr;
  if (target && sparks) {
    const Vec3 from = gameObject()->Position();
    const Vec3 to = target->Position();
    // The flight bends toward the middle of the board.
    const Vec3 left = CUtils::GetMiddlePoint(from, to, COIN_BEND);
    const Vec3 right = CUtils::GetMiddlePoint(from, to, -COIN_BEND);
    const Vec3 bend = left.Length() < right.Length() ? left : right;
    sparks->waypoints = {from - COIN_DEPTH, bend - COIN_DEPTH, to - COIN_DEPTH};
    sparks->Run();
  }
  GameState::EndFlying();
}
