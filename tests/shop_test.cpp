/*
 * Plays level 1 through its named controls and checks the shop, the second-chance offer, the
 * rating prompt, the replay question and the fades of the dialogs. The ShopPlay fixture launches
 * the level; a test then sets balances or stock, opens a dialog, taps, lets frames pass and reads
 * the outcome from the balance, the toast, the current dialog and GameState::pauseGame. A closing
 * dialog stays current until its fade ends, so time has to pass before a test may expect it gone.
 * The parameterised suites repeat one such scenario over several exits, dialog kinds or store
 * links.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "scenes/UiKit.h"
#include "session/MainController.h"
#include "session/ShopDialog.h"
#include "session/VideoBack.h"
#include "shell/CUtils.h"
#include "shell/ControlNames.h"
#include "shell/CorvaneUtils.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/GameSettings.h"
#include "shell/PlainFlags.h"
#include "shell/TabBehaviour.h"
#include "shell/Toast.h"
#include "shell/UiGroup.h"
#include "shell/UiText.h"
#include "shell/YesNoDialog.h"
#include "support/LogCapture.h"
#include "support/PlayHarness.h"
#include "support/Tap.h"
#include "support/TempDir.h"

namespace {

constexpr const char* NOT_ENOUGH = "Not enough rubies, please buy more.";
constexpr int COLOR = 3;  // booster id of the colour ball

// Test names by dialog kind.
std::string KindName(const ::testing::TestParamInfo<DialogType>& info) {
  // Indexed by the numeric value of DialogType, so the order must follow the enum and a new kind
  // needs its name at the same position.
  const char* const names[] = {"QuitGame", "Pause",         "Settings",     "YesNo",    "Ok",
                               "Shop",     "InviteFriends", "SecondChance", "Complete", "Rate"};
  return names[int(info.param)];
}

int Stock(int boosterID) {
  return Corvane::Utils::GetBoosterNumber(boosterID);
}

// Level 1 of the game, with its real dialogs, footer and toast, played through the pointer.
class ShopPlay : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so tests may use manager without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(harness.LaunchLevel(1)) << harness.error;
    harness.Step(2);
    manager = DialogController::instance.Get();
    ASSERT_NE(manager, nullptr);
    // The flag is static and outlives a test; tests that end by expecting false must also begin
    // with it false.
    GameState::pauseGame = false;
  }

  // The openers set by tests capture locals by reference, and those are gone by now, so the static
  // hook must be emptied before anything can call it again. The fake clock is dropped for the same
  // reason: it would carry over into the next test.
  void TearDown() override {
    CUtils::linkOpener = nullptr;
    CUtils::SetClockForTest({});
  }

  // Adding 0.5 before the cast rounds to the nearest frame instead of down: 19.8 frames become 20,
  // not 19.
  void Settle(float seconds = 0.6f) {
    harness.Step(int(seconds * World::FRAMES_PER_SECOND + 0.5f));
  }

  void Tap(const std::string& name) { TapControl(harness.world, name); }

  void Show(DialogType type) {
    manager->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    Settle();
  }

  // Null both when no dialog is open and when the open one is of another type, so a null check
  // also checks the kind. The pointer does not keep the dialog alive; tests that look past its
  // closing hold a Ref.
  template <class D = Dialog>
  D* Current() const {
    return dynamic_cast<D*>(manager->current.Get());
  }

  // Gives -1 when the current dialog is not a shop or the shop has no tabs, so a comparison simply
  // fails instead of reading through null.
  int ShopTab() const {
    const auto* shop = Current<ShopDialog>();
    return shop && shop->tabs ? shop->tabs->currentTab : -1;
  }

  bool Visible(const std::string& name) const {
    return FindControl(harness.world, name).has_value();
  }

  PlayHarness harness;
  DialogController* manager = nullptr;
};

TEST_F(ShopPlay, EmptyColorBoosterOpensTheShopAndExactlyTenRubiesBuyFive) {
  // Exactly the price of one offer: the first purchase must succeed at the boundary and leave 0,
  // and the second must be refused.
  CurrencyController::SetBalance(10);
  Corvane::Utils::SetBoosterNumber(COLOR, 0);
  Tap("Play/BoosterColor");
  Settle();
  ASSERT_NE(Current<ShopDialog>(), nullptr);
  EXPECT_EQ(ShopTab(), ShopDialog::BOOSTER_TAB);
  EXPECT_TRUE(GameState::pauseGame);

  Tap("Shop/Buy_3");
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(Stock(COLOR), 5);
  EXPECT_EQ(Toast::instance->messageText, "Succesful");
  // The label is reached from the button, up to its parent and down to the icon, to prove that the
  // open shop shows the new stock without being reopened.
  EXPECT_EQ(FindControl(harness.world, "Shop/Buy_3")
                ->target->gameObject()
                ->Parent()
                ->Find("Icon/Owned")
                ->GetComponent<UiText>()
                ->text,
            "5");

  // Nothing left: refused, nothing changes, and the shop turns to its ruby packs.
  Tap("Shop/Buy_3");
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_EQ(Stock(COLOR), 5);
  // No time has passed since the purchase, so its toast still holds the screen and the refusal is
  // looked up at the back of the queue.
  ASSERT_FALSE(Toast::instance->queue.empty());
  EXPECT_EQ(Toast::instance->queue.back().msg, NOT_ENOUGH);
  EXPECT_EQ(ShopTab(), ShopDialog::RUBY_TAB);
  EXPECT_TRUE(Visible("Shop/Pack_0"));
  EXPECT_FALSE(Visible("Shop/Buy_0"));

  Tap("Shop/Close");
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_FALSE(GameState::pauseGame);
}

TEST_F(ShopPlay, EveryBoosterOfferGrantsItsOwnNumberForTenRubies) {
  CurrencyController::SetBalance(50);
  ShopDialog::Open(ShopDialog::BOOSTER_TAB);
  Settle();
  const std::array<int, 5> granted = {1, 3, 4, 5, 5};  // rain, bomb, multicolour, colour, back
  for (int id = 0; id < 5; ++id) {
    Tap("Shop/Buy_" + std::to_string(id));
    // A booster starts with a stock of 2 and each offer costs 10 of the 50 rubies. For id 1 that
    // gives 2 + 3 = 5 in stock and 40 - 10 = 30 rubies left; after id 4 the balance is 0.
    EXPECT_EQ(Stock(id), 2 + granted[std::size_t(id)]) << "booster " << id;
    EXPECT_EQ(CurrencyController::GetBalance(), 40 - 10 * id) << "booster " << id;
  }
}

TEST_F(ShopPlay, RubyPacksWithoutAStoreSaySoAndChangeNothing) {
  ShopDialog::Open(ShopDialog::RUBY_TAB);
  Settle();
  Tap("Shop/Pack_3");
  EXPECT_EQ(Toast::instance->messageText, "The store is not available.");
  // The test sets no balance of its own, so the default must still be there, and the no-ads flag
  // must stay 0 because nothing was bought.
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
  EXPECT_EQ(PlainFlags::GetNoadsActive(), 0);
  EXPECT_NE(Current<ShopDialog>(), nullptr);
}

// How the player leaves the shop the second chance opened.
struct ShopExit {
  const char* name;
  bool backKey;
};

class SecondChanceShop : public ShopPlay, public ::testing::WithParamInterface<ShopExit> {};

TEST_P(SecondChanceShop, TooFewRubiesGoThroughTheRubyTabAndBackToAFreshOffer) {
  CurrencyController::SetBalance(5);
  Show(DialogType::PromoteQuit);
  // The Ref turns false once its dialog is destroyed. That is how the end of the test tells a new
  // offer from the old one; comparing raw addresses could mislead, since memory may be reused.
  const Ref<VideoBack> first(Current<VideoBack>());
  ASSERT_TRUE(first);
  Tap("PromoteQuit/6_rubies");
  EXPECT_EQ(Toast::instance->messageText, NOT_ENOUGH);
  // The tap records where the shop was opened from. The mark has to last while the shop is open,
  // as leaving it leads back to the offer, and must be 0 again once the offer is back.
  EXPECT_EQ(PlainFlags::GetBuyrubi(), PlainFlags::FROM_SECOND_CHANCE);
  Settle();
  ASSERT_NE(Current<ShopDialog>(), nullptr);
  EXPECT_EQ(ShopTab(), ShopDialog::RUBY_TAB);
  EXPECT_EQ(CurrencyController::GetBalance(), 5);

  // Both exits must have the same effect, so all checks below are shared.
  if (GetParam().backKey) {
    harness.world.input.BackKey();
    harness.Step();
  } else {
    Tap("Shop/Close");
  }
  Settle();
  const auto* again = Current<VideoBack>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(first);  // a new offer, not the old one shown again
  EXPECT_TRUE(again->IsShowing());
  EXPECT_EQ(PlainFlags::GetBuyrubi(), 0);
  // The chains never ran behind the offer, the shop or the way between them.
  EXPECT_TRUE(GameState::pauseGame);
}

INSTANTIATE_TEST_SUITE_P(Exits, SecondChanceShop,
                         ::testing::Values(ShopExit{"CloseButton", false},
                                           ShopExit{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPlay, AShopLeftByThePauseMenuDoesNotTurnTheNextShopIntoASecondChance) {
  CurrencyController::SetBalance(5);
  Show(DialogType::PromoteQuit);
  Tap("PromoteQuit/6_rubies");
  Settle();
  Show(DialogType::Pause);  // the pause button replaces the second chance's shop
  Tap("Pause/Continue");
  Settle();

  Corvane::Utils::SetBoosterNumber(COLOR, 0);
  Tap("Play/BoosterColor");
  Settle();
  // Were the mark from the second chance still set after the pause menu, closing this ordinary
  // shop would bring the offer up instead of returning to the game.
  Tap("Shop/Close");
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_EQ(PlainFlags::GetBuyrubi(), 0);
}

class BackKeyCloses : public ShopPlay, public ::testing::WithParamInterface<DialogType> {};

TEST_P(BackKeyCloses, TheDialogAndLetsTheChainsGo) {
  Show(GetParam());
  // Held across the closing to show that the dialog is destroyed after its fade and not merely
  // hidden.
  const Ref<Dialog> dialog(Current());
  ASSERT_TRUE(dialog);
  harness.world.input.BackKey();
  Settle();
  EXPECT_FALSE(dialog);
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_FALSE(GameState::pauseGame);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, BackKeyCloses,
                         ::testing::Values(DialogType::Shop, DialogType::Rate, DialogType::YesNo,
                                           DialogType::Ok),
                         KindName);

TEST_F(ShopPlay, RatingNoStoresTheTimeAndYesSendsThePlayerToTheStore) {
  // A fixed clock makes the stored time exact, so it can be compared with the same constant.
  CUtils::SetClockForTest([] { return 1'000'000.0; });
  std::vector<std::string> opened;
  CUtils::linkOpener = [&opened](const std::string& url, std::string&) {
    opened.push_back(url);
    return true;
  };
  Show(DialogType::Rate);
  Tap("Rate/No");
  // Read before any frames are left for the fade: the time is stored by the tap itself, not when
  // the dialog has gone.
  EXPECT_DOUBLE_EQ(Corvane::Utils::GetAskRateTime(), 1'000'000.0);
  EXPECT_FALSE(CUtils::IsGameRated());
  EXPECT_TRUE(opened.empty());
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());

  // The clock moves on so that a write would show: after Yes the stored time must still be
  // 1,000,000, because only No records it.
  CUtils::SetClockForTest([] { return 2'000'000.0; });
  Show(DialogType::Rate);
  Tap("Rate/Yes");
  EXPECT_TRUE(CUtils::IsGameRated());
  EXPECT_EQ(opened, std::vector<std::string>{GameSettings::Get().store.link});
  EXPECT_DOUBLE_EQ(Corvane::Utils::GetAskRateTime(), 1'000'000.0);
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());

  // The pause dialog's rating button goes to the same page.
  Show(DialogType::Pause);
  Tap("Pause/Rate");
  EXPECT_EQ(opened.size(), 2u);
}

// The store link as the settings file gives it: the JSON of the "store" section, none when
// empty.
struct BadLink {
  const char* name;
  const char* storeSection;
};

class BadStoreLink : public ShopPlay, public ::testing::WithParamInterface<BadLink> {};

TEST_P(BadStoreLink, IsRefusedWithAWarningAndThePromptStillCloses) {
  TempDir dir;
  {
    std::ofstream file(dir / "settings.json");
    file << R"j({"prefs": {"salt": -2075527634, "derivationSalt": "61857370b4715b79ec970774b4"})j";
    // An empty string leaves the key out altogether, which differs from "{}", a section that
    // exists but has no link.
    if (*GetParam().storeSection) {
      file << R"(, "store": )" << GetParam().storeSection;
    }
    file << "}";
  }
  std::string error;
  // Loading must succeed even with an unusable link; the refusal comes later, when the player taps
  // Yes.
  ASSERT_TRUE(GameSettings::LoadFrom(dir / "settings.json", error)) << error;
  int opened = 0;
  CUtils::linkOpener = [&opened](const std::string&, std::string&) {
    ++opened;
    return true;
  };
  // Declared after the load, so the single message expected below belongs to the prompt.
  LogCapture log;
  Show(DialogType::Rate);
  Tap("Rate/Yes");
  Settle();
  // The opener would return true, so a count of 0 shows that the link was turned down before the
  // opener was reached.
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(log.messages.size(), 1u);
  EXPECT_FALSE(manager->IsDialogShowing());
}

// The raw strings need the j delimiter because the script link contains a parenthesis followed by
// a quote, which would end a plain one. They also keep the backslash of the last link, so the file
// holds a JSON escape that becomes a real line break only when parsed.
INSTANTIATE_TEST_SUITE_P(
    Links, BadStoreLink,
    ::testing::Values(BadLink{"NoStoreSection", ""}, BadLink{"NoLink", "{}"},
                      BadLink{"NotText", R"j({"link": 42})j"},
                      BadLink{"Empty", R"j({"link": ""})j"},
                      BadLink{"OtherScheme", R"j({"link": "ftp://orbchain.example/store"})j"},
                      BadLink{"LocalFile", R"j({"link": "file:///etc/passwd"})j"},
                      BadLink{"Script", R"j({"link": "javascript:alert(1)"})j"},
                      BadLink{"SchemeOnly", R"j({"link": "https://"})j"},
                      BadLink{"LeadingOption", R"j({"link": "--help https://x.example"})j"},
                      BadLink{"Space", R"j({"link": "https://orbchain.example/a b"})j"},
                      BadLink{"NewLine", R"j({"link": "https://orbchain.example/\nrm"})j"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPlay, AnOpenerThatFailsIsAWarningAndThePromptStillCloses) {
  // Returning false reports the failure, and the text put into error must turn up in the logged
  // warning.
  CUtils::linkOpener = [](const std::string&, std::string& error) {
    error = "no browser";
    return false;
  };
  LogCapture log;
  Show(DialogType::Rate);
  Tap("Rate/Yes");
  Settle();
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find("no browser"), std::string::npos);
  EXPECT_FALSE(manager->IsDialogShowing());
}

TEST_F(ShopPlay, ReplayAsksFirstAndReloadsOnlyOnYes) {
  // Tracks the running session without relying on its address: it must survive No, and turn false
  // after Yes, when the reload destroys it and a new instance takes its place.
  const Ref<MainController> session(MainController::instance.Get());
  Tap("Play/Replay");
  Settle();
  const auto* question = Current<YesNoDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->message->text, "Do you want to replay the game ?");
  Tap("YesNo/No");
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_TRUE(session);

  Tap("Play/Replay");
  Settle();
  Tap("YesNo/Yes");
  harness.Step(2);
  EXPECT_FALSE(session);
  EXPECT_NE(MainController::instance.Get(), nullptr);
}

TEST_F(ShopPlay, ThePauseDialogsShopButtonOpensTheBoosterTabInItsPlace) {
  Show(DialogType::Pause);
  Tap("Pause/Shop");
  // The shop replaces the pause dialog instead of covering it, so closing the shop leads straight
  // back to the running game.
  Settle();
  EXPECT_NE(Current<ShopDialog>(), nullptr);
  EXPECT_EQ(ShopTab(), ShopDialog::BOOSTER_TAB);
  Tap("Shop/Close");
  Settle();
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_FALSE(GameState::pauseGame);
}

// Every dialog counts as open from its Show and as closed only once its fade has ended: the
// hiding clip and the look's hide state are the same length.
class DialogTimings : public ShopPlay, public ::testing::WithParamInterface<DialogType> {};

TEST_P(DialogTimings, ShowFadesInAndCloseWaitsForTheFadeOut) {
  // Fetched before it is shown, so that its group can be watched from the very first frame of the
  // fade.
  Dialog* dialog = manager->GetDialog(GetParam());
  ASSERT_NE(dialog, nullptr);
  const Ref<Dialog> ref(dialog);
  const auto* group = dialog->gameObject()->GetComponent<UiGroup>();
  ASSERT_NE(group, nullptr);
  manager->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_TRUE(manager->IsDialogShowing(GetParam()));
  harness.Step();
  EXPECT_LT(group->alpha, 0.5f);
  Settle(DialogPop::SHOW_SECONDS);
  EXPECT_TRUE(dialog->IsIdle());
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FLOAT_EQ(dialog->gameObject()->LocalScale().x, 1);

  dialog->Close();
  EXPECT_FALSE(dialog->IsShowing());
  int frames = 0;
  float alpha = 1;
  // The loop ends when the dialog is destroyed, which also keeps group from being read afterwards.
  // The cap of 120 frames stops a dialog that never goes away from hanging the test; the frame
  // count below then fails.
  while (ref && frames < 120) {
    EXPECT_EQ(manager->current.Get(), dialog);  // still the open one while it fades
    EXPECT_LE(group->alpha, alpha);
    alpha = group->alpha;
    harness.Step();
    ++frames;
  }
  // The count may be off by one frame, as the fade need not end exactly on a frame boundary. The
  // last alpha seen must be low too, so that the dialog does not vanish while still clearly
  // visible.
  EXPECT_NEAR(frames, DialogPop::HIDE_SECONDS * World::FRAMES_PER_SECOND, 1.5);
  EXPECT_LT(alpha, 0.15f);
  EXPECT_FALSE(manager->IsDialogShowing());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTimings,
                         ::testing::Values(DialogType::Pause, DialogType::YesNo, DialogType::Ok,
                                           DialogType::Shop, DialogType::PromoteQuit,
                                           DialogType::Rate),
                         KindName);

}  // namespace
