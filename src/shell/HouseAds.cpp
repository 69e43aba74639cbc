#include "shell/HouseAds.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "shell/GameSettings.h"
#include "shell/HouseAdScreen.h"

struct HouseAds::Core {
  std::mutex mutex;
  AdListener listener;
  std::atomic<bool> destroyed{false};
  std::atomic<bool> loaded{false};

  // From the main thread, which is the only one that destroys an ad: no lock is needed, and a
  // listener that acts at once may touch its ad.
  template <class... Args, class Member>
  void Raise(Member AdListener::*member, const Args&... args) {
    if (!destroyed && listener.*member) {
      const auto handler = listener.*member;
      handler(args...);
    }
  }

  // From the worker: held against a Destroy on the main thread, so no answer reaches a listener
  // after its ad is gone.
  void Answer(bool filled) {
    const std::lock_guard lock(mutex);
    if (destroyed) {
      return;
    }
    loaded = filled;
    if (filled && listener.onAdLoaded) {
      listener.onAdLoaded();
    } else if (!filled && listener.onAdFailedToLoad) {
      listener.onAdFailedToLoad(AdError{"no fill"});
    }
  }

  void End() {
    const std::lock_guard lock(mutex);
    destroyed = true;
    listener = {};
  }
};

namespace {

// What every kind of house ad does alike; the kinds add showing.
template <class Interface>
class HouseAdUnit : public Interface {
 public:
  explicit HouseAdUnit(HouseAds& service) : service_(&service) {}
  // A dropped ad says nothing more; a screen it has open stays until the player closes it.
  ~HouseAdUnit() override { core_->End(); }

  void Subscribe(AdListener listener) override {
    const std::lock_guard lock(core_->mutex);
    core_->listener = std::move(listener);
  }
  void LoadAd(const AdRequest& /*request*/) override {
    HouseAds* service = service_.Get();
    if (service && !core_->destroyed) {
      core_->loaded = false;
      service->StartLoad(core_);
    }
  }
  bool IsLoaded() const override { return core_->loaded; }
  bool IsShowing() const override { return screen_.Get() != nullptr; }
  void Destroy() override {
    core_->End();
    if (HouseAdScreen* screen = screen_.Get()) {
      screen->world().Destroy(screen->gameObject());
    }
    screen_.Reset();
  }

 protected:
  std::shared_ptr<HouseAds::Core> core_ = std::make_shared<HouseAds::Core>();
  Ref<HouseAds> service_;
  Ref<HouseAdScreen> screen_;
};

class HouseBanner final : public HouseAdUnit<BannerView> {
 public:
  explicit HouseBanner(HouseAds& service) : HouseAdUnit(service) {
    // The strip is there from the start and appears once it has an ad to show.
    HouseAdScreen* strip = service.OpenAdScreen(HOUSE_AD_BANNER);
    if (!strip) {
      return;
    }
    screen_.Reset(strip);
    strip->shownWhen = [core = core_, wanted = wanted_] {
      return *wanted && core->loaded && !core->destroyed;
    };
    strip->onPressed = [this] { OpenLanding(); };
  }

  ~HouseBanner() override {
    if (HouseAdScreen* strip = screen_.Get()) {
      strip->onPressed = nullptr;
    }
  }

  bool IsShowing() const override {
    const HouseAdScreen* strip = screen_.Get();
    return strip && strip->BannerVisible();
  }
  void Show() override { *wanted_ = true; }
  void Hide() override { *wanted_ = false; }

 private:
  // The advertiser's page, over everything until the player comes back.
  void OpenLanding() {
    HouseAds* service = service_.Get();
    if (!service || landing_ || core_->destroyed) {
      return;
    }
    HouseAdScreen* page = service->OpenAdScreen(HOUSE_AD_LANDING);
    if (!page) {
      return;
    }
    landing_.Reset(page);
    if (const HouseAdScreen* strip = screen_.Get()) {
      page->promotion = strip->promotion;  // the page of what the strip showed
    }
    page->onClosed = [core = core_] { core->Raise(&AdListener::onAdClosed); };
    core_->Raise(&AdListener::onAdOpening);
  }

  // Shared with the strip's question, which may be asked after the banner is gone.
  std::shared_ptr<bool> wanted_ = std::make_shared<bool>(true);
  Ref<HouseAdScreen> landing_;
};

class HouseInterstitial final : public HouseAdUnit<InterstitialAd> {
 public:
  using HouseAdUnit::HouseAdUnit;

  void Show() override {
    HouseAds* service = service_.Get();
    if (!service || !core_->loaded || screen_) {
      return;
    }
    HouseAdScreen* screen = service->OpenAdScreen(HOUSE_AD_INTERSTITIAL);
    if (!screen) {
      return;
    }
    // One show per load, as on a network.
    core_->loaded = false;
    screen_.Reset(screen);
    screen->onClosed = [core = core_] { core->Raise(&AdListener::onAdClosed); };
    core_->Raise(&AdListener::onAdOpening);
  }
};

class HouseRewarded final : public HouseAdUnit<RewardedAd> {
 public:
  using HouseAdUnit::HouseAdUnit;

  void Show() override {
    HouseAds* service = service_.Get();
    HouseAdScreen* screen =
        service && core_->loaded && !screen_ ? service->OpenAdScreen(HOUSE_AD_REWARDED) : nullptr;
    if (!screen) {
      core_->Raise(&AdListener::onAdFailedToShow, AdError{"the video has not loaded"});
      return;
    }
    core_->loaded = false;
    screen_.Reset(screen);
    screen->onWatched = [core = core_] {
      core->Raise(&AdListener::onUserEarnedReward, Reward{"video", 1});
    };
    screen->onClosed = [core = core_] { core->Raise(&AdListener::onAdClosed); };
    core_->Raise(&AdListener::onAdOpening);
  }
};

}  // namespace

HouseAds::HouseAds() = default;
HouseAds::~HouseAds() = default;

void HouseAds::Awake() {
  instance = this;
  AdSdk::instance = this;
  const GameSettings::Ads& settings = GameSettings::Get().ads;
  loadSeconds = settings.loadSeconds;
  fillRate = settings.fillRate;
  failEveryLoad = settings.failEveryLoad;
}

void HouseAds::Update() {
  if (worker_ && worker_->clock() == AdLoadWorker::Clock::Frames) {
    worker_->ReachFrame(world().FrameCount());
  }
  // An ad on screen takes the back key before any dialog under it.
  if (HouseAdScreen* screen = OpenScreen(); screen && world().input.TakeBackPress()) {
    screen->OnBackKey();
  }
}

void HouseAds::Initialize(std::function<void()> onComplete) {
  if (!worker_) {
    worker_ = std::make_unique<AdLoadWorker>(clock, fillRate, failEveryLoad);
  }
  if (onComplete) {
    onComplete();
  }
}

std::unique_ptr<BannerView> HouseAds::CreateBanner(const std::string& /*adUnitId*/, AdSize /*size*/,
                                                   AdPosition /*position*/) {
  return std::make_unique<HouseBanner>(*this);
}

std::unique_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& /*adUnitId*/) {
  return std::make_unique<HouseInterstitial>(*this);
}

std::unique_ptr<RewardedAd> HouseAds::CreateRewarded(const std::string& /*adUnitId*/) {
  return std::make_unique<HouseRewarded>(*this);
}

HouseAdScreen* HouseAds::OpenScreen() const {
  HouseAdScreen* open = nullptr;
  for (GameObject* child : gameObject()->Children()) {
    auto* screen = child->GetComponent<HouseAdScreen>();
    if (screen && !child->IsDestroying() && screen->kind != HouseAdScreen::Kind::Banner) {
      open = screen;  // the latest is on top
    }
  }
  return open;
}

void HouseAds::StartLoad(const std::shared_ptr<Core>& core) {
  if (!worker_) {
    Log::Warn("house ads: a load before the service was initialised");
    return;
  }
  worker_->Load(loadSeconds, world().FrameCount(), [weak = std::weak_ptr<Core>(core)](bool filled) {
    if (const auto alive = weak.lock()) {
      alive->Answer(filled);
    }
  });
}

HouseAdScreen* HouseAds::OpenAdScreen(const char* templateName) {
  GameObject* copy = world().Instantiate(templateName);
  HouseAdScreen* screen = copy ? copy->GetComponent<HouseAdScreen>() : nullptr;
  if (!screen) {
    if (copy) {
      world().DestroyImmediate(copy);
    }
    return nullptr;
  }
  copy->SetParent(gameObject(), true);
  screen->promotion = promotions_++;
  return screen;
}
