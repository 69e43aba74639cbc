/*
 * Exercises advertising from the game's callers down to the load worker. The AdsPlay fixture
 * launches level 1 with the services and waits for the first loads; its tests then tap controls by
 * name, step frames, and check the open ad screen, the balance, the second-chance mark and the
 * log. Separate tests build their own world to check the banner's position and broken settings,
 * and others call AdLoadWorker directly or load the game's own settings. In the frame-driven tests
 * time passes by stepping the harness, so a wait is a number of frames rather than a sleep.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chain/GameState.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "scenes/AdViews.h"
#include "scenes/ItemTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "session/AdmobController.h"
#include "session/BallShooter.h"
#include "session/CompleteDialog.h"
#include "session/MainController.h"
#include "session/ShopDialog.h"
#include "session/VideoBack.h"
#include "shell/AdLoadWorker.h"
#include "shell/AdsLink.h"
#include "shell/ControlNames.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/GameSettings.h"
#include "shell/HouseAdScreen.h"
#include "shell/HouseAds.h"
#include "shell/PlainFlags.h"
#include "shell/Toast.h"
#include "support/LogCapture.h"
#include "support/PlayHarness.h"
#include "support/Tap.h"
#include "support/TempDir.h"

namespace {

// The fixture's waits for a load are built from this value, so they follow when it changes.
constexpr float LOAD_SECONDS = 0.5f;

// Level 1 of the game with the program's service object, so the house ads, the advertising
// controller and the real dialogs and buttons are all there. Every load fills, after
// LOAD_SECONDS counted in frames.
class AdsPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services come first, so that the load time and fill rate can be set on HouseAds before
    // the level launches and frames run.
    play.world.Instantiate(SERVICES);
    ads = HouseAds::instance.Get();
    ASSERT_NE(ads, nullptr);
    ads->loadSeconds = LOAD_SECONDS;
    ads->fillRate = 1;
    ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
    controller = AdmobController::instance.Get();
    ASSERT_NE(controller, nullptr);
    manager = DialogController::instance.Get();
    // Outlasts one load, so a test starts with the first ads already loaded and may show an
    // interstitial or banner at once.
    Settle(LOAD_SECONDS + 0.1f);
  }

  // Adding 0.5 before the cut to int rounds to the nearest frame: a product of 35.99 steps 36
  // frames, not 35.
  void Settle(float seconds = 0.6f) { play.Step(int(seconds * World::FRAMES_PER_SECOND + 0.5f)); }

  void Tap(const std::string& name) { TapControl(play.world, name); }

  bool Visible(const std::string& name) const { return FindControl(play.world, name).has_value(); }

  // Null while no ad is open, which is how the tests check that nothing was shown.
  HouseAdScreen* Screen() const { return ads->OpenScreen(); }

  // Shows the dialog and waits until its rewarded-video button has a video.
  void ShowAndLoad(DialogType type) {
    // The shop is opened through its own Open to choose the ruby tab, where the tests tap
    // Shop/Video.
    if (type == DialogType::Shop) {
      ShopDialog::Open(ShopDialog::RUBY_TAB);
    } else {
      manager->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    }
    // Opening the dialog may ask for a fresh video, so this waits a whole load time and a little
    // more before checking.
    Settle(LOAD_SECONDS + 0.2f);
    ASSERT_TRUE(controller->IsRewardedAdLoaded());
  }

  // The skip button is there from the start and the close button only once the video's time is up,
  // so the final tap on Ads/Close stands for a video watched in full. A failed ASSERT returns from
  // this helper, not from the calling test.
  void WatchToTheEnd() {
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Visible("Ads/Skip"));
    EXPECT_FALSE(Visible("Ads/Close"));
    Settle(HouseAdScreen::VIDEO_SECONDS + 0.1f);
    Tap("Ads/Close");
  }

  // The pointers below refer to components in this harness's world and own nothing.
  PlayHarness play;
  HouseAds* ads = nullptr;
  AdmobController* controller = nullptr;
  DialogController* manager = nullptr;
};

// ---- rewarded videos --------------------------------------------------------------------------

TEST_F(AdsPlay, AVideoFromTheShopsButtonCreditsExactlyTenAndRaisesTheBalanceEvents) {
  LogLines log;
  // With no second-chance mark stored, the reward is paid in rubies instead of rolling the chains
  // back.
  PlainFlags::SetAdvidieo(0);
  int changed = 0;
  std::vector<int> credited;
  // Both subscriptions are declared after the counters their lambdas capture by reference, so they
  // are destroyed before them.
  const Subscription a = CurrencyController::onBalanceChanged.Subscribe([&] { ++changed; });
  const Subscription b =
      CurrencyController::onBallanceIncreased.Subscribe([&](int n) { credited.push_back(n); });
  // Checks compare with this reading, so the test does not depend on the balance it starts with.
  const int before = CurrencyController::GetBalance();

  ShowAndLoad(DialogType::Shop);
  Tap("Shop/Video");
  WatchToTheEnd();
  Settle(0.1f);

  EXPECT_EQ(CurrencyController::GetBalance(), before + AdmobController::REWARD_AMOUNT);
  // Comparing the whole vector checks the amount and the number of credits together: a reward paid
  // twice, or split in two, would fail here.
  EXPECT_EQ(credited, std::vector{AdmobController::REWARD_AMOUNT});
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(log.Count("HandleRewardedAdOpening event received"), 1);
  // A fresh video is on its way, and arrives.
  EXPECT_FALSE(controller->IsRewardedAdLoaded());
  Settle(LOAD_SECONDS);
  EXPECT_TRUE(controller->IsRewardedAdLoaded());
}

TEST_F(AdsPlay, AVideoFromTheSecondChanceRollsTheChainsBackAndCreditsNothing) {
  const int before = CurrencyController::GetBalance();
  ShowAndLoad(DialogType::PromoteQuit);
  // Confirms that the offer paused the game; otherwise the later check that the game is unpaused
  // would prove nothing.
  ASSERT_TRUE(GameState::pauseGame);
  Tap("PromoteQuit/Video");
  // The mark is set when the video starts and tells the reward which effect to have. It must be
  // back at 0 after the reward, or the next shop video would roll back too.
  EXPECT_EQ(PlainFlags::GetAdvidieo(), PlainFlags::FROM_SECOND_CHANCE);
  WatchToTheEnd();
  Settle(0.1f);

  // Passes both when there is no VideoBack and when there is one that is not showing.
  EXPECT_FALSE(VideoBack::instance && VideoBack::instance->IsShowing());
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_EQ(PlainFlags::GetAdvidieo(), 0);
  EXPECT_EQ(CurrencyController::GetBalance(), before);
}

// One way of leaving a video early: the dialog it was started from, and whether the back key or
// the skip button ends it. The name becomes the test's suffix.
struct SkipCase {
  const char* name;
  DialogType from;
  bool backKey;
};

class Skipping : public AdsPlay, public ::testing::WithParamInterface<SkipCase> {};

// Leaves a video after one second and checks that neither reward happens: no rubies and no
// roll-back.
TEST_P(Skipping, EarnsNothingAndLeavesTheNextVideoPayingRubies) {
  const int before = CurrencyController::GetBalance();
  ShowAndLoad(GetParam().from);
  Tap(GetParam().from == DialogType::Shop ? "Shop/Video" : "PromoteQuit/Video");
  ASSERT_NE(Screen(), nullptr);
  Settle(1);
  if (GetParam().backKey) {
    play.world.input.BackKey();
    // The key press is only recorded as input, so a frame has to run before the ad can react to
    // it.
    play.Step();
  } else {
    Tap("Ads/Skip");
  }
  Settle(0.1f);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(CurrencyController::GetBalance(), before);
  EXPECT_FALSE(GameState::IsBackwarding());
  // The dialog under the video is still there, and a skipped second-chance video leaves no
  // mark that would turn the next video's rubies into a roll-back.
  EXPECT_TRUE(manager->current);
  EXPECT_EQ(PlainFlags::GetAdvidieo(), 0);
}

// The returned name becomes part of the test's name, so each has to be unique and made of plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, Skipping,
    ::testing::Values(SkipCase{"ShopSkipButton", DialogType::Shop, false},
                      SkipCase{"SecondChanceSkipButton", DialogType::PromoteQuit, false},
                      SkipCase{"SecondChanceBackKey", DialogType::PromoteQuit, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsPlay, AVideoThatHasNotLoadedPlaysNothingSaysSoAndMarksNothing) {
  manager->ShowDialog(DialogType::PromoteQuit, DialogShow::REPLACE_CURRENT);
  Settle(0.1f);  // the offer's button has just asked for a fresh video
  // Only 0.1 of the load's 0.5 seconds has passed, so the tap below falls into the gap before the
  // video arrives.
  ASSERT_FALSE(controller->IsRewardedAdLoaded());
  Tap("PromoteQuit/Video");
  EXPECT_EQ(Screen(), nullptr);
  // A mark left by a video that never played would turn the next shop video's rubies into a
  // roll-back.
  EXPECT_EQ(PlainFlags::GetAdvidieo(), 0);
  EXPECT_EQ(Toast::instance->messageText, "No video yet, please try again in a moment.");
}

TEST_F(AdsPlay, AStaleSecondChanceMarkFromAnEarlierRunIsClearedAtStart) {
  // A new controller starts as at the next run of the game.
  PlainFlags::SetAdvidieo(PlainFlags::FROM_SECOND_CHANCE);
  GameObject* next = play.world.CreateObject("NextRun");
  next->AddComponent<AdmobController>();
  // One frame lets the new component start, which is when the stored mark is cleared.
  play.Step();
  EXPECT_EQ(PlainFlags::GetAdvidieo(), 0);
}

// ---- interstitials and banners ----------------------------------------------------------------

TEST_F(AdsPlay, AnInterstitialBeforeItHasLoadedShowsNothingAndIsNotTriedAgain) {
  // Asks for a new interstitial in place of the one loaded during SetUp, so the show right after
  // it finds nothing ready.
  controller->RequestAndLoadInterstitialAd();
  controller->ShowInterstitial();
  // Waits until the ad has arrived: a show that was remembered instead of dropped would open the
  // screen by now.
  Settle(LOAD_SECONDS + 0.1f);
  EXPECT_TRUE(controller->interstitialAd->IsLoaded());
  EXPECT_EQ(Screen(), nullptr);
  controller->ShowInterstitial();
  play.Step();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->kind, HouseAdScreen::Kind::Interstitial);
}

TEST_F(AdsPlay, TheInterstitialsCloseButtonComesAfterItsCountdownAndBackWaitsForIt) {
  // The shop lies under the ad so that a back key passed on to it would be noticed, as it would
  // close.
  ShopDialog::Open(ShopDialog::BOOSTER_TAB);
  Settle();
  controller->ShowInterstitial();
  play.Step();
  EXPECT_FALSE(Visible("Ads/Close"));
  play.world.input.BackKey();
  Settle(0.1f);
  // The back key went to the ad, not to the shop under it.
  EXPECT_NE(Screen(), nullptr);
  // The cast gives null both for no dialog and for a dialog of another kind, so one check covers
  // both.
  EXPECT_NE(dynamic_cast<ShopDialog*>(manager->current.Get()), nullptr);
  // Together with the 0.1 seconds already stepped this passes the end of the countdown, and the
  // same key now closes the ad.
  Settle(HouseAdScreen::INTERSTITIAL_SECONDS);
  play.world.input.BackKey();
  Settle(0.1f);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_NE(dynamic_cast<ShopDialog*>(manager->current.Get()), nullptr);
}

struct CloseCase {
  const char* name;
  bool banner;  // the banner's page rather than an interstitial
};

class Closing : public AdsPlay, public ::testing::WithParamInterface<CloseCase> {};

// Runs the same checks on both ways an ad can close, since either one has to replace the
// interstitial and the banner.
TEST_P(Closing, ReplacesTheInterstitialAndTheBannerWhichThenShows) {
  LogLines log;
  // The old addresses are kept for comparison only and must not be dereferenced after the close,
  // when the controller holds new objects.
  const InterstitialAd* oldInterstitial = controller->interstitialAd.get();
  const BannerView* oldBanner = controller->bannerView.get();
  if (GetParam().banner) {
    controller->ShowBanner();
    Settle(0.1f);
    Tap("Ads/Banner");
    EXPECT_EQ(Screen()->kind, HouseAdScreen::Kind::Landing);
    Tap("Ads/Back");
  } else {
    controller->ShowInterstitial();
    // An interstitial offers its close button after the countdown, so the tap has to wait for it.
    Settle(HouseAdScreen::INTERSTITIAL_SECONDS + 0.1f);
    Tap("Ads/Close");
  }
  Settle(0.1f);
  // One opened and one closed line are expected whichever ad was used; a handler attached twice
  // would count 2.
  EXPECT_EQ(log.Count("HandleAdOpened event received"), 1);
  EXPECT_EQ(log.Count("HandleAdClosed event received"), 1);
  EXPECT_NE(controller->interstitialAd.get(), oldInterstitial);
  EXPECT_NE(controller->bannerView.get(), oldBanner);
  // The replacements were requested at the close and need a full load time before they can be
  // ready.
  Settle(LOAD_SECONDS);
  EXPECT_TRUE(controller->interstitialAd->IsLoaded());
  // A banner requested by a close is not hidden.
  EXPECT_TRUE(controller->bannerView->IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Ads, Closing,
                         ::testing::Values(CloseCase{"Interstitial", false},
                                           CloseCase{"BannerPage", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsPlay, TheGameStartsWithoutABannerAndDialogsShowAndHideIt) {
  // Loaded and showing are separate states: the banner is ready from the start but stays hidden
  // until a dialog opens.
  EXPECT_TRUE(controller->bannerView->IsLoaded());
  EXPECT_FALSE(controller->bannerView->IsShowing());
  manager->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  Settle();
  EXPECT_TRUE(controller->bannerView->IsShowing());
  EXPECT_TRUE(Visible("Ads/Banner"));
  manager->current->Close();
  Settle();
  EXPECT_FALSE(controller->bannerView->IsShowing());
}

TEST_F(AdsPlay, WithNoAdsNoCallerShowsABannerOrAnInterstitialButVideosStillPay) {
  // Set after SetUp has loaded the ads, so the empty screens below come from the flag and not from
  // missing ads.
  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  // Dialogs, a compliment's banner on level 3 and up, two level-complete windows, a lost level.
  manager->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  Settle();
  EXPECT_FALSE(controller->bannerView->IsShowing());
  manager->current->Close();
  Settle();
  // Two windows in a row, so an interstitial that came only with the second would be caught as
  // well.
  for (int window = 0; window < 2; ++window) {
    manager->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
    Settle();
    EXPECT_EQ(Screen(), nullptr);
  }
  // Ends the level as lost, which opens an interstitial when the flag is off.
  MainController::instance->isWin = false;
  MainController::instance->OnComplete();
  Settle();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_FALSE(controller->bannerView->IsShowing());

  // The flag stops banners and interstitials only; a video the player asks for still pays its full
  // reward.
  const int before = CurrencyController::GetBalance();
  ShowAndLoad(DialogType::Shop);
  Tap("Shop/Video");
  WatchToTheEnd();
  Settle(0.1f);
  EXPECT_EQ(CurrencyController::GetBalance(), before + AdmobController::REWARD_AMOUNT);
}

TEST_F(AdsPlay, ALostLevelShowsTheInterstitial) {
  // The same steps as in the test with the no-ads flag, here without it, which shows that the flag
  // is what keeps the screen empty there.
  MainController::instance->isWin = false;
  MainController::instance->OnComplete();
  Settle();
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->kind, HouseAdScreen::Kind::Interstitial);
}

// ---- the banner's place -------------------------------------------------------------------------

class BannerPlace : public ::testing::TestWithParam<int> {};

// The parameter is the level number, since the cannon's place depends on the level.
TEST_P(BannerPlace, NeverCoversTheCannonOrTheFooterButtons) {
  PlayHarness play;
  play.world.Instantiate(SERVICES);
  // With a load time of 0 and a fill rate of 1 the banner is ready within the few frames stepped
  // below.
  HouseAds::instance->loadSeconds = 0;
  HouseAds::instance->fillRate = 1;
  ASSERT_TRUE(play.LaunchLevel(GetParam())) << play.error;
  play.Step(3);
  AdmobController::instance->ShowBanner();
  play.Step(3);
  const std::optional<Control> banner = FindControl(play.world, "Ads/Banner");
  ASSERT_TRUE(banner);
  const BallShooter* cannon = BallShooter::instance.Get();
  ASSERT_NE(cannon, nullptr);
  const Vec3 c = cannon->gameObject()->Position();
  const float reach = 1.0f;  // the cannon's body around its centre, world units
  // Two boxes are apart when a gap separates them on at least one axis, and touching counts as
  // apart. A cannon at y = -4 reaches from -5 to -3, so a banner whose lower edge is at -3 passes
  // on the third line.
  const bool apart = banner->center.x + banner->halfSize.x <= c.x - reach ||
                     banner->center.x - banner->halfSize.x >= c.x + reach ||
                     banner->center.y - banner->halfSize.y >= c.y + reach ||
                     banner->center.y + banner->halfSize.y <= c.y - reach;
  EXPECT_TRUE(apart) << "banner at " << banner->center.x << "," << banner->center.y;
  for (const Control& control : VisibleControls(play.world)) {
    if (control.name.starts_with("Play/Booster")) {
      // The banner's lower edge may touch a booster button's upper edge; the 1e-4 absorbs float
      // rounding when they meet exactly.
      EXPECT_GE(banner->center.y - banner->halfSize.y,
                control.center.y + control.halfSize.y - 1e-4f)
          << control.name;
    }
  }
}

// The cannon at the bottom (most levels) and in the middle of the board (level 7).
INSTANTIATE_TEST_SUITE_P(Levels, BannerPlace, ::testing::Values(1, 7, 10));

// ---- loading ------------------------------------------------------------------------------------

TEST_F(AdsPlay, LoadsAnswerInTheFrameTheirTimeIsUpAndHandlersRunOnTheMainThread) {
  LogLines log;
  // A new request makes the rewarded video count as not loaded again, so its arrival can be timed
  // from here.
  controller->CreateAndLoadRewardedAd();
  const int frames = int(LOAD_SECONDS * World::FRAMES_PER_SECOND);
  // Stops one frame short of the load time: nothing may have answered yet, and the single step
  // that follows has to bring the answer.
  play.Step(frames - 1);
  EXPECT_FALSE(controller->IsRewardedAdLoaded());
  EXPECT_EQ(log.Count("HandleRewardedAdLoaded event received"), 0);
  play.Step();
  EXPECT_TRUE(controller->IsRewardedAdLoaded());
  ASSERT_EQ(log.Count("HandleRewardedAdLoaded event received"), 1);
  // Each captured line carries the thread that logged it, so a handler called straight from a
  // loading thread would show up here.
  for (const LogLines::Line& line : log.Lines()) {
    EXPECT_EQ(line.thread, std::this_thread::get_id()) << line.text;
  }
}

TEST_F(AdsPlay, WhenEveryLoadFailsNothingShowsAndEachFailureIsLogged) {
  LogLines log;
  // A second service as the settings' switch makes it, in place of the first.
  GameObject* other = play.world.CreateObject("FailingAds");
  auto* failing = other->AddComponent<HouseAds>();
  // The switch is set before Initialize and before the two requests, so both loads go through a
  // service that fails.
  failing->failEveryLoad = true;
  failing->loadSeconds = LOAD_SECONDS;
  failing->Initialize({});
  controller->RequestAndLoadInterstitialAd();
  controller->CreateAndLoadRewardedAd();
  Settle(LOAD_SECONDS + 0.1f);
  EXPECT_EQ(log.Count("HandleFailedToReceiveAd event received with message: "), 1);
  EXPECT_EQ(log.Count("HandleRewardedAdFailedToLoad event received with message: "), 1);
  controller->ShowInterstitial();
  controller->ShowRewardedAd();
  play.Step();
  // The first service still exists, so both are checked for an open screen.
  EXPECT_EQ(failing->OpenScreen(), nullptr);
  EXPECT_EQ(ads->OpenScreen(), nullptr);
}

// Calling Fills twice with the same arguments has to give the same answer, so the choice depends
// on the sequence number and the rate and not on hidden random state. Rates of 1 and 0 are exact
// limits: one fills each time, the other not once.
TEST(AdLoadWorker, FillsAtItsRateTheSameOnEveryRun) {
  int filled = 0;
  for (std::uint64_t sequence = 0; sequence < 2000; ++sequence) {
    const bool fills = AdLoadWorker::Fills(sequence, 0.25);
    EXPECT_EQ(fills, AdLoadWorker::Fills(sequence, 0.25));
    filled += fills;
    EXPECT_TRUE(AdLoadWorker::Fills(sequence, 1));
    EXPECT_FALSE(AdLoadWorker::Fills(sequence, 0));
  }
  // A quarter of 2000 is 500. The 75 allows for an uneven spread, about four standard deviations
  // of a random draw at this rate.
  EXPECT_NEAR(filled, 500, 75);
}

TEST(AdLoadWorker, InRealTimeAnswersOnItsOwnThreadWithoutAnyFrameSoonestFirst) {
  // The handlers write the two vectors on the worker's thread while the test's thread polls them,
  // so both sides take this lock.
  std::mutex mutex;
  std::vector<int> answered;
  std::vector<std::thread::id> threads;
  {
    // Declared inside the block and after the data its handlers use, so the worker is destroyed
    // before the vectors are read without the lock below.
    AdLoadWorker worker(AdLoadWorker::Clock::RealTime, 1, false);
    // The worker is waiting for the first when the later, sooner ones arrive.
    const std::vector<double> seconds = {0.3, 0.02, 0.01, 0.02, 0.01, 0.02, 0.01, 0.02, 0.01};
    for (int i = 0; i < int(seconds.size()); ++i) {
      // The pause comes after the first load is queued, so the worker is already waiting on 0.3
      // seconds. It has to wake for the shorter loads; one that slept through would answer the
      // first load too early in the order.
      if (i == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      // The index is captured by value because the loop has moved on by the time the handler runs.
      worker.Load(seconds[std::size_t(i)], 0, [&, i](bool filled) {
        EXPECT_TRUE(filled);
        const std::lock_guard lock(mutex);
        answered.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
    // Polls up to 500 times 10 ms, about 5 seconds, and leaves as soon as all the answers are in.
    // If one never comes, the size check below fails instead of the test hanging.
    for (int wait = 0; wait < 500; ++wait) {
      {
        const std::lock_guard lock(mutex);
        if (answered.size() == seconds.size()) {
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ASSERT_EQ(answered.size(), 9u);
  EXPECT_EQ(answered.back(), 0);  // the longest load answers last
  // No handler may have run on the thread that called Load.
  for (const std::thread::id thread : threads) {
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

// ---- the settings -------------------------------------------------------------------------------

struct BrokenAds {
  // The name is used as the test's suffix.
  const char* name;
  const char* section;  // the "ads" member as written, or empty for none
  const char* field;    // named in the warning
};

class BadAdsSettings : public ::testing::TestWithParam<BrokenAds> {};

// First checks how the broken section is reported, then plays a level with those settings to see
// that the callers cope without an advertising service.
TEST_P(BadAdsSettings, GiveOneWarningNamingTheFileAndFieldAndTheGameRunsWithoutAds) {
  TempDir dir;
  const auto file = dir / "settings.json";
  {
    // The stream closes at the end of this block, so the whole text is written before LoadFrom
    // opens the file.
    std::ofstream out(file);
    out << R"({"prefs": {"salt": -2075527634, "derivationSalt": "61857370b4715b79ec970774b4"})";
    // A case with no section leaves the member out altogether instead of writing an empty value.
    if (*GetParam().section) {
      out << R"(, "ads": )" << GetParam().section;
    }
    out << "}";
  }
  LogCapture log;
  std::string error;
  // Loading still succeeds: a bad ads section costs a warning and the ads, not the rest of the
  // settings.
  ASSERT_TRUE(GameSettings::LoadFrom(file, error)) << error;
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find(file.string()), std::string::npos) << log.messages[0];
  EXPECT_NE(log.messages[0].find(GetParam().field), std::string::npos) << log.messages[0];
  EXPECT_FALSE(GameSettings::Get().ads.enabled);

  // The game plays on, and every advertising caller does nothing.
  PlayHarness play;
  play.world.Instantiate(SERVICES);
  ASSERT_TRUE(play.LaunchLevel(1)) << play.error;
  play.Step(3);
  // The service object was instantiated all the same, but with ads disabled neither the controller
  // nor the link exists, so callers have to test the instance first.
  EXPECT_FALSE(AdmobController::instance);
  EXPECT_FALSE(AdsLink::instance);
  ShopDialog::Open(ShopDialog::RUBY_TAB);
  play.Step(60);
  // The shop still offers its video button without ads.
  ASSERT_TRUE(FindControl(play.world, "Shop/Video"));
  MainController::instance->isWin = false;
  MainController::instance->OnComplete();
  play.Step(60);
  // Still the one warning from loading: opening the shop and losing the level added no message.
  EXPECT_EQ(log.messages.size(), 1u);
}

// Each object case breaks one member and keeps the others valid, so the warning can be matched to
// that member. A section that is missing or not an object is reported as "ads" itself.
INSTANTIATE_TEST_SUITE_P(
    Sections, BadAdsSettings,
    ::testing::Values(
        BrokenAds{"Missing", "", "ads"}, BrokenAds{"NotAnObject", "[1, 2]", "ads"},
        BrokenAds{"FillRateText",
                  R"({"loadSeconds": 1, "fillRate": "most", "failEveryLoad": false, )"
                  R"("bannerUnit": "b", "interstitialUnit": "i", "rewardedUnit": "r"})",
                  "ads.fillRate"},
        BrokenAds{"FillRateAboveOne",
                  R"({"loadSeconds": 1, "fillRate": 1.5, "failEveryLoad": false, )"
                  R"("bannerUnit": "b", "interstitialUnit": "i", "rewardedUnit": "r"})",
                  "ads.fillRate"},
        BrokenAds{"NegativeLoadTime",
                  R"({"loadSeconds": -1, "fillRate": 1, "failEveryLoad": false, )"
                  R"("bannerUnit": "b", "interstitialUnit": "i", "rewardedUnit": "r"})",
                  "ads.loadSeconds"},
        BrokenAds{"SwitchAsNumber",
                  R"({"loadSeconds": 1, "fillRate": 1, "failEveryLoad": 1, )"
                  R"("bannerUnit": "b", "interstitialUnit": "i", "rewardedUnit": "r"})",
                  "ads.failEveryLoad"},
        BrokenAds{"MissingUnit",
                  R"({"loadSeconds": 1, "fillRate": 1, "failEveryLoad": false, )"
                  R"("bannerUnit": "b", "interstitialUnit": "i"})",
                  "ads.rewardedUnit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsSettings, TheGamesOwnSettingsTurnAdvertisingOn) {
  LogCapture log;
  std::string error;
  // The macro has to expand to a string literal, because it is joined to the file name at compile
  // time.
  ASSERT_TRUE(GameSettings::LoadFrom(ORB_CONTENT_DIR "/settings.json", error)) << error;
  EXPECT_TRUE(log.messages.empty());
  const GameSettings::Ads& ads = GameSettings::Get().ads;
  EXPECT_TRUE(ads.enabled);
  // Enabled alone is not enough: a fill rate of 0 or the failure switch would leave the game
  // without a single ad.
  EXPECT_GT(ads.fillRate, 0);
  EXPECT_FALSE(ads.failEveryLoad);
}

}  // namespace
