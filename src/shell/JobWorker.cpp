#include "shell/JobWorker.h"

#include "shell/CUtils.h"
#include "shell/CurrencyController.h"
#include "shell/SaturatingAdd.h"

JobWorker::~JobWorker() {
  if (creditSubscription_) {
    CurrencyController::onBallanceIncreased.Unsubscribe(creditSubscription_);
  }
}

void JobWorker::Awake() {
  instance = this;
}

void JobWorker::Start() {
  creditSubscription_ = CurrencyController::onBallanceIncreased.Subscribe([](int amount) {
    CUtils::SetLeaderboardScore(SaturatingAdd(CUtils::GetLeaderboardScore(), amount));
  });
}
