/*
 * Handles a press on a booster button in a fixed order: session state, stock, whether the booster
 * can act now, then spend and act. CanAct and Act switch over the same boosterID and must be kept
 * in step, because Act relies on what CanAct has checked. The stock can belong to a different ID,
 * the one on the attached counter.
 */
#include "session/FooterBooster.h"

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Input.h"
#include "session/BallShooter.h"
#include "session/BoosterNumber.h"
#include "session/MainController.h"
#include "session/RainOfBombs.h"
#include "shell/CorvaneUtils.h"

namespace {

// Whether the cannon's current ball is already of this kind.
bool CurrentBallIs(const BallShooter& shooter, Sphere::Type type) {
  const Sphere* current = shooter.slots[0].sphere.Get();
  return current && current->type == type;
}

}  // namespace

void FooterBooster::Start() {
  if (auto* button = gameObject()->GetComponent<PointerTarget>()) {
    button->onClick.push_back([this] { OnClick(); });
  }
}

void FooterBooster::OnClick() {
  // Without a session controller the press goes on as if the level were being played.
  if (const MainController* session = MainController::instance.Get();
      session && !session->IsPlaying()) {
    return;  // the level is over
  }
  // Tested before CanAct, so an empty stock opens the shop even while the booster could not be
  // used.
  if (Corvane::Utils::GetBoosterNumber(StockID()) < 1) {
    if (openShop) {
      openShop();
    }
    return;
  }
  // The unit is spent only once CanAct has agreed; a refused press leaves the stock as it was.
  if (CanAct()) {
    Corvane::Utils::ChangeBoosterNumber(StockID(), -1);
    Act();
  }
}

int FooterBooster::StockID() const {
  const BoosterNumber* counter = boosterNumber.Get();
  return int(counter ? counter->boosterID : boosterID);
}

bool FooterBooster::CanAct() const {
  const BallShooter* shooter = BallShooter::instance.Get();
  switch (boosterID) {
    case BallBoosterType::Rain: {
      const MonoUtils* utils = MonoUtils::instance.Get();
      // Rain needs neither the cannon nor the normal state, only that no bombs from an earlier
      // rain are still dropping.
      return utils && utils->numDroppingBomb == 0;
    }
    // Loading a power-up ends a shot's flight; with a shot in the air that would end the
    // wrong one, so the cannon's boosters wait for the normal state as the cannon does.
    case BallBoosterType::Bomb:
      // Refusing a kind that is already loaded keeps a unit from being spent on replacing a ball
      // with its like.
      return shooter && GameState::IsNormal() && !CurrentBallIs(*shooter, Sphere::Type::Bomb);
    case BallBoosterType::MultiColor:
      return shooter && GameState::IsNormal() && !CurrentBallIs(*shooter, Sphere::Type::MultiColor);
    case BallBoosterType::Color:
      return shooter && GameState::IsNormal() && !CurrentBallIs(*shooter, Sphere::Type::Color);
    case BallBoosterType::Backward:
      return GameState::IsNormal();
  }
  return false;
}

// Call only after CanAct returned true: the three cannon cases use the shooter without testing it
// again.
void FooterBooster::Act() {
  BallShooter* shooter = BallShooter::instance.Get();
  switch (boosterID) {
    case BallBoosterType::Rain:
      RainOfBombs::Start();
      break;
    case BallBoosterType::Bomb:
      shooter->CreateBomb();
      break;
    case BallBoosterType::MultiColor:
      shooter->CreateMultiColors();
      break;
    case BallBoosterType::Color:
      shooter->CreateColor();
      break;
    case BallBoosterType::Backward:
      SphereController::Backward();
      break;
  }
}
