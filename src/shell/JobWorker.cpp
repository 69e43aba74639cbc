/*
 * Subscribes to balance increases in Start and adds each amount to the stored leaderboard score
 * through SaturatingAdd.
 */
#include "shell/JobWorker.h"

#include "shell/CUtils.h"
#include "shell/CurrencyController.h"
#include "shell/SaturatingAdd.h"

void JobWorker::Awake() {
  instance = this;
}

void JobWorker::Start() {
  CurrencyController::onBallanceIncreased.Subscribe(*this, [](int amount) {
    CUtils::SetLeaderboardScore(SaturatingAdd(CUtils::GetLeaderboardScore(), amount));
  });
}
