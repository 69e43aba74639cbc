#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Instance.h"
#include "engine/Object.h"

// The event hub of the service object: analytics, advertising and store code hook its
// notifications. It also keeps the stored "leaderboard_score": every ruby credited is added.
class JobWorker : public Behaviour {
 public:
  static inline Instance<JobWorker> instance;

  std::function<void(const std::string&)> onEnterScene;  // with the scene's name
  std::function<void()> onLink2Store;
  std::function<void()> onDailyGiftReceived;
  std::function<void()> onShowBanner;
  std::function<void()> onCloseBanner;
  std::function<void()> onShowFixedBanner;
  std::function<void()> onShowInterstitial;

  void Awake() override;
  // Starts counting credited rubies into the leaderboard score.
  void Start() override;
};
