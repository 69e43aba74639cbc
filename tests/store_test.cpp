/*
 * Runs the game headless against its local store and checks what a ruby purchase does to the
 * balance, flags, log, receipt ledger and screen. A test writes a catalogue into its own temporary
 * folder, builds a GameRun on that folder, waits for the store to initialise, then buys through
 * Purchaser or taps and steps frames until the store answers. Preferences, catalogue and ledger
 * share the folder, so a second GameRun on it acts as a restart. Singletons such as PrefStore,
 * Purchaser and LocalStore carry state between the helpers, so a run must end before the next one
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "observe/Snapshot.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "session/ShopDialog.h"
#include "session/VideoBack.h"
#include "shell/CUtils.h"
#include "shell/ControlNames.h"
#include "shell/CurrencyBallance.h"
#include "shell/CurrencyController.h"
#include "shell/DialogController.h"
#include "shell/LocalStore.h"
#include "shell/PlainFlags.h"
#include "shell/Purchaser.h"
#include "shell/ReceiptLedger.h"
#include "shell/StoreCatalogue.h"
#include "shell/Toast.h"
#include "shell/UiText.h"
#include "support/LogCapture.h"
#include "support/PlayHarness.h"
#include "support/Tap.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A catalogue like the game's, with a first pack of 100 rubies; `local` replaces its local
// store settings.
std::string Catalogue(const std::string& local = R"({"initialiseFrames": 5, "purchaseFrames": 20,
                                                     "cancelFrames": 6})",
                      const std::string& fourthId = "marble.ruby4") {
  // The arguments are spliced in as raw text: `fourthId` lands inside quotes and must need no
  // escaping, while `local` must be a complete JSON value. Tests address packs by position in this
  // array, so index 0 is worth 100 rubies, index 1 is 120 and index 3 is 700.
  return R"({"products": [
    {"id": "marble.ruby1", "type": "consumable", "value": 100, "price": "$0.99"},
    {"id": "marble.ruby2", "type": "consumable", "value": 120, "price": "$1.99"},
    {"id": "marble.ruby3", "type": "consumable", "value": 300, "price": "$4.99"},
    {"id": ")" +
         fourthId + R"(", "type": "consumable", "value": 700, "price": "$9.99"},
    {"id": "marble.ruby5", "type": "consumable", "value": 1600, "price": "$19.99"}],
    "local": )" +
         local + "}";
}

// One run of the game on a data folder: level 1 (or a menu scene) with the service object and
// its store, the catalogue given.
class GameRun {
 public:
  // Preferences and catalogue are set up before the service object exists, so the store made with
  // it finds both in place. Failures here are EXPECTs because gtest's ASSERT macros return from
  // the function and cannot be used in a constructor; the run therefore carries on after one.
  GameRun(const fs::path& dataDir, const fs::path& catalogue, int scene = PLAY_SCENE) {
    EXPECT_TRUE(PrefStore::Instance().Open(dataDir / "prefs.json"));
    StoreCatalogue::LoadFrom(catalogue);
    // The service object first, as the game makes it.
    harness.world.Instantiate(SERVICES);
    if (scene == PLAY_SCENE) {
      EXPECT_TRUE(harness.LaunchLevel(1)) << harness.error;
    } else {
      // Scenes other than the level are loaded directly, without going through LaunchLevel.
      harness.world.LoadSceneNow(scene);
    }
    // Two frames let the scene start but leave the store still initialising with the default 5
    // frames, which the log test relies on.
    harness.Step(2);
  }

  World& world() { return harness.world; }

  // Gives up after 120 frames, so a store that fails to initialise ends in a failed assertion
  // instead of a hang.
  bool WaitForStore() {
    return harness.StepUntil([] { return Purchaser::IsInitialized(); }, 120);
  }

  void Tap(const std::string& name) { TapControl(harness.world, name); }

  bool Visible(const std::string& name) const {
    return FindControl(harness.world, name).has_value();
  }

  // Adding a half before the cast rounds to the nearest frame: a product of 35.9998 steps 36
  // frames, where plain truncation would step 35.
  void Seconds(float seconds) { harness.Step(int(seconds * World::FRAMES_PER_SECOND + 0.5f)); }

  // Steps until the store has no purchase under way.
  bool WaitForPurchase() {
    // A missing store makes the condition false, so the wait runs out its 240 frames instead of
    // dereferencing null.
    return harness.StepUntil(
        [] { return LocalStore::instance && !LocalStore::instance->Purchasing(); }, 240);
  }

  PlayHarness harness;
};

// Texts of the balance labels in active objects; hidden ones and those without a text component
// are skipped. The result can be empty, so callers assert that it is not before looping, or the
// loop would pass without checking anything.
std::vector<std::string> BalanceLabels(const World& world) {
  std::vector<std::string> texts;
  for (const CurrencyBallance* label : world.FindObjectsOfType<CurrencyBallance>()) {
    if (label->gameObject()->ActiveInHierarchy() && label->label) {
      texts.push_back(label->label->text);
    }
  }
  return texts;
}

// gtest builds a new fixture for each case, so each gets its own folder and no saved balance or
// ledger leaks from one to the next.
class StoreTest : public ::testing::Test {
 protected:
  fs::path WriteCatalogue(const std::string& text) {
    const fs::path file = dir / "store.json";
    WriteText(file, text);
    return file;
  }

  TempDir dir;
};

TEST_F(StoreTest, AConsumablePackOf100IsCreditedSavedAnnouncedInOrderAndShownEverywhere) {
  const fs::path catalogue = WriteCatalogue(Catalogue());
  // Held by pointer so the run can be destroyed midway, before the preferences are opened again.
  auto run = std::make_unique<GameRun>(dir.Path(), catalogue);
  ASSERT_TRUE(run->WaitForStore());
  // Set before the subscriptions below, so this change is not among the recorded events. Five
  // rubies are one short of the 6 the offer asks for.
  CurrencyController::SetBalance(5);

  // Both handlers append to one list, which is what lets the test check the order of the two
  // events as well as their number.
  std::vector<std::string> events;
  const Subscription changed =
      CurrencyController::onBalanceChanged.Subscribe([&] { events.push_back("changed"); });
  const Subscription increased = CurrencyController::onBallanceIncreased.Subscribe(
      [&](int amount) { events.push_back("increased " + std::to_string(amount)); });

  // Too few rubies for the second chance: its shop, pack 0 on the store's sheet, Buy.
  DialogController* manager = DialogController::instance.Get();
  manager->ShowDialog(DialogType::PromoteQuit, DialogShow::REPLACE_CURRENT);
  // Dialogs take time to come and go, so each tap on one waits until it has settled.
  run->Seconds(0.6f);
  run->Tap("PromoteQuit/6_rubies");
  run->Seconds(0.6f);
  run->Tap("Shop/Pack_0");
  // Taken while the sheet is open: the product already counts as being purchased, although Buy has
  // not been pressed.
  const json sheet = Snapshot(run->world())["store"];
  EXPECT_EQ(sheet["sheet"], true);
  EXPECT_EQ(sheet["purchasing"], "marble.ruby1");
  EXPECT_TRUE(events.empty()) << "nothing is credited before the store answers";
  run->Tap("Store/Buy");
  // The sheet goes as soon as Buy is tapped, while the charge itself still runs for its
  // `purchaseFrames`.
  EXPECT_FALSE(run->Visible("Store/Buy"));
  ASSERT_TRUE(run->WaitForPurchase());

  // 5 rubies plus the pack's 100.
  EXPECT_EQ(CurrencyController::GetBalance(), 105);
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "increased 100"}));
  EXPECT_TRUE(CUtils::IsBuyItem());
  // The whole object is compared, so an extra or missing key fails too. A `pending` of 0 shows
  // that the receipt was completed, not merely credited.
  EXPECT_EQ(
      Snapshot(run->world())["store"],
      (json{{"initialised", true}, {"pending", 0}, {"purchasing", nullptr}, {"sheet", false}}));
  const std::vector<std::string> labels = BalanceLabels(run->world());
  ASSERT_FALSE(labels.empty());
  for (const std::string& text : labels) {
    // Searches for the number instead of comparing the whole text, since a label here may put
    // words around it.
    EXPECT_NE(text.find("105"), std::string::npos) << text;
  }

  // The offer comes back with the new balance, and the purchase pays for it.
  run->Tap("Shop/Close");
  run->Seconds(0.6f);
  // An ASSERT, because the next line dereferences the dialog.
  ASSERT_NE(VideoBack::instance.Get(), nullptr);
  EXPECT_EQ(VideoBack::instance->balanceText->text, "You have 105 rubies");

  // Saved: a fresh start reads it back.
  run.reset();
  ASSERT_TRUE(PrefStore::Instance().Open(dir / "prefs.json"));
  EXPECT_EQ(CurrencyController::GetBalance(), 105);
  EXPECT_TRUE(CUtils::IsBuyItem());
}

// The parameter is the scene number to open the run in.
class MenuLabels : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenuLabels, TheBalanceOnScreenFollowsAPurchase) {
  GameRun run(dir.Path(), WriteCatalogue(Catalogue()), GetParam());
  ASSERT_TRUE(run.WaitForStore());
  // Fixes the start at 10, so the expected text after the pack of 100 is exactly "110".
  CurrencyController::SetBalance(10);
  Purchaser::instance->BuyProduct(0);
  run.Tap("Store/Buy");
  ASSERT_TRUE(run.WaitForPurchase());
  const std::vector<std::string> labels = BalanceLabels(run.world());
  ASSERT_FALSE(labels.empty());
  for (const std::string& text : labels) {
    EXPECT_EQ(text, "110");
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuLabels, ::testing::Values(HOME_SCENE, MAP_SCENE),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Any scene but home is named "Map", so adding a third value needs a
                           // name of its own here: gtest rejects duplicate names.
                           return info.param == HOME_SCENE ? "Home" : "Map";
                         });

// What the player does on the sheet of a no-ads pack, and what it leaves.
struct NoAdsCase {
  const char* name;
  bool declining;          // the store declines every payment
  // Varied to show that the no-ads flag follows the pack's identifier, not its position:
  // "marble.gems" at index 3 still credits 700 rubies but leaves the flag at 0.
  const char* fourthPack;  // identifier of the pack at index 3
  const char* press;       // on the sheet, or "back key"
  int noads;               // "Noads_active" afterwards
  int rubies;              // rubies credited
  // Also the signal that the answer has arrived, as the test steps until this text shows up in the
  // log.
  const char* logLine;     // a line the store's answer logs
};

class NoAdsPurchase : public StoreTest, public ::testing::WithParamInterface<NoAdsCase> {};

TEST_P(NoAdsPurchase, SwitchesAdvertisingOffOnlyWhenThatPackIsPaidFor) {
  const NoAdsCase& c = GetParam();
  // Leaves out the purchase and cancel durations, so the store uses its own values for them.
  const std::string local = std::string(R"({"initialiseFrames": 5, "declinePayments": )") +
                            (c.declining ? "true" : "false") + "}";
  GameRun run(dir.Path(), WriteCatalogue(Catalogue(local, c.fourthPack)));
  ASSERT_TRUE(run.WaitForStore());
  LogLines log;
  ShopDialog::Open(ShopDialog::RUBY_TAB);
  run.Seconds(0.6f);
  run.Tap("Shop/Pack_3");
  EXPECT_EQ(PlainFlags::GetNoadsActive(), 0) << "asking for the pack grants nothing yet";
  if (std::string(c.press) == "back key") {
    run.world().input.BackKey();
    // The key press is only queued as input; a frame has to run before the sheet reacts to it.
    run.harness.Step();
  } else {
    run.Tap(c.press);
  }
  ASSERT_TRUE(run.harness.StepUntil([&] { return log.CountContaining(c.logLine) > 0; }, 240))
      << c.logLine;
  // A few more frames, so that effects following the log line are in before the checks.
  run.Seconds(0.2f);
  EXPECT_EQ(PlainFlags::GetNoadsActive(), c.noads);
  // With the pack paid for this is 10 + 700 = 710; a cancelled or declined one leaves the starting
  // 10.
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY + c.rubies);
  // The text is a prefix of the logged line, so it matches whatever value follows. Exactly one
  // match means the flag was set once.
  EXPECT_EQ(log.CountContaining("Set Thong So NoAds"), c.noads ? 1 : 0);
  // The cast gives null both when no dialog is current and when another kind is, so either one
  // fails.
  EXPECT_NE(dynamic_cast<ShopDialog*>(DialogController::instance->current.Get()), nullptr)
      << "the shop behind the sheet stays open";
  Purchaser::instance->RestorePurchases();
  EXPECT_EQ(PlainFlags::GetNoadsActive(), c.noads) << "a restore keeps what was bought";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NoAdsPurchase,
    ::testing::Values(
        NoAdsCase{"Cancelled", false, "marble.ruby4", "Store/Cancel", 0, 0,
                  "OnPurchaseFailed: FAIL. Product: 'marble.ruby4', PurchaseFailureReason: "
                  "UserCancelled"},
        NoAdsCase{"CancelledByTheBackKey", false, "marble.ruby4", "back key", 0, 0,
                  "PurchaseFailureReason: UserCancelled"},
        NoAdsCase{"Declined", true, "marble.ruby4", "Store/Buy", 0, 0,
                  "PurchaseFailureReason: PaymentDeclined"},
        NoAdsCase{"Completed", false, "marble.ruby4", "Store/Buy", PlainFlags::NOADS_ON, 700,
                  "Set Thong So NoAds5"},
        NoAdsCase{"AnotherPackAtIndexThree", false, "marble.gems", "Store/Buy", 0, 700,
                  "ProcessPurchase: PASS. Product: 'marble.gems'"}),
    [](const ::testing::TestParamInfo<NoAdsCase>& info) { return info.param.name; });

// A pending receipt for `product`, sealed as the store seals its ledger.
void WritePendingLedger(const fs::path& file, const std::string& transaction,
                        const std::string& product) {
  // The receipt list is built with json::array so that its single entry stays an array element.
  const json body = {
      {"format", "orbchain-receipts"},
      {"version", ReceiptLedger::FORMAT_VERSION},
      {"receipts",
       json::array({{{"transaction", transaction}, {"product", product}, {"state", "pending"}}})}};
  json root = body;
  // The seal is taken over the compact dump of the body, before the seal itself is added. The file
  // is then written indented, so its whitespace is not part of what is sealed.
  root["seal"] = ReceiptLedger::Seal(body.dump());
  WriteText(file, root.dump(2));
}

// How a purchase's road to the game was cut short.
struct Interruption {
  const char* name;
  bool afterCredit;  // killed after the game credited it (else before the game heard of it)
};

class InterruptedPurchase : public StoreTest, public ::testing::WithParamInterface<Interruption> {};

// Both cases must end at 110, the default 10 plus one pack of 100. Killed after the credit, the
// saved balance is already 110 and redelivery must add nothing; killed before, it is still 10 and
// redelivery must add the 100.
TEST_P(InterruptedPurchase, IsDeliveredAgainAtTheNextStartAndCreditedOnce) {
  const fs::path catalogue = WriteCatalogue(Catalogue());
  const fs::path ledger = dir / ReceiptLedger::FILE_NAME;
  if (GetParam().afterCredit) {
    // Lives only inside this branch, so the run is gone before the restarts below.
    GameRun first(dir.Path(), catalogue);
    ASSERT_TRUE(first.WaitForStore());
    // Returning true cuts the purchase off after the credit: the checks below find the rubies
    // added but the receipt still pending.
    LocalStore::instance->SetCrashHookForTest([] { return true; });
    Purchaser::instance->BuyProduct(0);
    first.Tap("Store/Buy");
    first.Seconds(1);
    ASSERT_EQ(CurrencyController::GetBalance(), 110);
    ASSERT_EQ(LocalStore::instance->PendingPurchases(), 1);
  } else {
    ASSERT_TRUE(PrefStore::Instance().Open(dir / "prefs.json"));
    WritePendingLedger(ledger, "local-interrupted", "marble.ruby1");
  }

  // Attached after the first run, whose own "ProcessPurchase: PASS" line would otherwise be
  // counted below.
  LogLines log;
  // The first start takes the pending delivery; the second proves that it was completed and does
  // not come back.
  for (int start = 0; start < 2; ++start) {
    GameRun next(dir.Path(), catalogue, HOME_SCENE);
    ASSERT_TRUE(next.WaitForStore());
    next.Seconds(0.2f);
    EXPECT_EQ(CurrencyController::GetBalance(), 110) << "start " << start;
    EXPECT_EQ(LocalStore::instance->PendingPurchases(), 0) << "start " << start;
  }
  EXPECT_EQ(log.CountContaining("ProcessPurchase: PASS"), 1) << "delivered again only once";
  // A receipt credited earlier still goes through ProcessPurchase, and this line shows that it was
  // recognised as a repeat.
  EXPECT_EQ(log.CountContaining("was credited before"), GetParam().afterCredit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kills, InterruptedPurchase,
                         ::testing::Values(Interruption{"BetweenCreditAndCompletion", true},
                                           Interruption{"BeforeTheGameHeardOfIt", false}),
                         [](const ::testing::TestParamInfo<Interruption>& info) {
                           return info.param.name;
                         });

// A ledger spoiled on disk, from its sound form (a pending receipt of pack 0).
struct Spoiled {
  const char* name;
  // Takes the text of the sound ledger and returns the damaged text. A plain function pointer is
  // enough because the lambdas below capture nothing.
  std::string (*spoil)(const std::string& sound);
};

class SpoiledLedger : public StoreTest, public ::testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledLedger, IsSetAsideWithAWarningAndCreditsNothing) {
  const fs::path ledger = dir / ReceiptLedger::FILE_NAME;
  ASSERT_TRUE(PrefStore::Instance().Open(dir / "prefs.json"));
  WritePendingLedger(ledger, "local-0001", "marble.ruby1");
  // Damages the file just written, so each case departs from a valid ledger in one known way.
  WriteText(ledger, GetParam().spoil(ReadText(ledger)));

  LogCapture warnings;
  GameRun run(dir.Path(), WriteCatalogue(Catalogue()), HOME_SCENE);
  ASSERT_TRUE(run.WaitForStore());
  run.Seconds(0.2f);
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY);
  // LogCapture leaves out information lines, so this demands a single warning or error for the
  // whole run. It is an ASSERT because the next line reads the first message.
  ASSERT_EQ(warnings.messages.size(), 1u);
  EXPECT_NE(warnings.messages[0].find("is not a valid receipt ledger"), std::string::npos)
      << warnings.messages[0];
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    // The bad ledger must be kept under a new name, and exactly once, not deleted or overwritten.
    asides += entry.path().filename().string().starts_with("receipts.json.corrupt-") ? 1 : 0;
  }
  EXPECT_EQ(asides, 1);

  // The store still sells, from an empty ledger.
  Purchaser::instance->BuyProduct(1);
  run.Tap("Store/Buy");
  ASSERT_TRUE(run.WaitForPurchase());
  // Pack 1 on top of the untouched default: 10 + 120 = 130.
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY + 120);
}

// Replaces the first occurrence only. Text without `from` comes back unchanged, which would leave
// the ledger sound, and the test would then fail on the credited pack.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SpoiledLedger,
    ::testing::Values(
        Spoiled{"ProductEdited",
                [](const std::string& s) { return Replace(s, "marble.ruby1", "marble.ruby5"); }},
        Spoiled{"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        Spoiled{"SealRemoved",
                [](const std::string& s) { return Replace(s, "\"seal\"", "\"x\""); }},
        Spoiled{"NotJson", [](const std::string&) { return std::string("\x01garbage"); }},
        Spoiled{"ReceiptTwice",
                [](const std::string&) {
                  // Two receipts share one transaction under a correct seal, so the refusal has to
                  // come from the duplicate and not from a seal mismatch.
                  const json receipt = {
                      {"transaction", "t"}, {"product", "marble.ruby1"}, {"state", "pending"}};
                  const json body = {{"format", "orbchain-receipts"},
                                     {"version", 1},
                                     {"receipts", json::array({receipt, receipt})}};
                  json root = body;
                  root["seal"] = ReceiptLedger::Seal(body.dump());
                  return root.dump();
                }}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return info.param.name; });

// A catalogue the store cannot use, and the field its warning names.
struct BrokenCatalogue {
  const char* name;
  const char* text;  // none: no file at all
  // For a file that is missing or not JSON, this is a piece of the message instead of a field
  // path.
  const char* field;
};

class BadCatalogue : public StoreTest, public ::testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(BadCatalogue, GivesOneWarningAndTheRubyTabSaysTheStoreIsNotAvailable) {
  const BrokenCatalogue& c = GetParam();
  const fs::path file = dir / "store.json";
  if (c.text) {
    WriteText(file, c.text);
  }
  // Attached before the run, because the catalogue is loaded in GameRun's constructor and its
  // warning comes from there.
  LogLines log;
  GameRun run(dir.Path(), file);
  run.Seconds(1);
  const std::vector<std::string> warnings = log.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(c.field), std::string::npos) << warnings[0];
  // Has matches a whole line. As the single warning above names the file and this line does not,
  // this one is logged at information level.
  EXPECT_TRUE(log.Has("OnInitializeFailed InitializationFailureReason:NoProductsAvailable"));
  EXPECT_FALSE(Purchaser::IsInitialized());

  ShopDialog::Open(ShopDialog::RUBY_TAB);
  run.Seconds(0.6f);
  // The shop still opens without a store; its ruby tab shows the notice in place of the packs.
  EXPECT_FALSE(run.Visible("Shop/Pack_0"));
  const GameObject* shop = DialogController::instance->current->gameObject();
  const GameObject* notice = shop->Find("Rubies/Unavailable");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  EXPECT_EQ(notice->GetComponent<UiText>()->text, "The store is not available.");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadCatalogue,
    ::testing::Values(
        BrokenCatalogue{"Missing", nullptr, "cannot read the store catalogue"},
        BrokenCatalogue{"NotJson", "{\"products\": [", "store.json: "},
        BrokenCatalogue{"NoProducts", "{\"products\": []}", "products"},
        BrokenCatalogue{"PriceMissing",
                        R"({"products": [{"id": "a", "type": "consumable", "value": 5}]})",
                        "products[0].price"},
        BrokenCatalogue{"UnknownType",
                        R"({"products": [{"id": "a", "type": "gift", "value": 5, "price": "$1"}]})",
                        "products[0].type"},
        BrokenCatalogue{
            "NegativeValue",
            R"({"products": [{"id": "a", "type": "consumable", "value": -5, "price": "$1"}]})",
            "products[0].value"}),
    [](const ::testing::TestParamInfo<BrokenCatalogue>& info) { return info.param.name; });

// The second request must neither open a sheet nor be queued: the end balance is 10 + 100 = 110,
// where a later sale of pack 2 would add another 300.
TEST_F(StoreTest, BuyingWhileAPurchaseIsUnderWayIsRefusedWithAToast) {
  GameRun run(dir.Path(), WriteCatalogue(Catalogue()));
  ASSERT_TRUE(run.WaitForStore());
  Purchaser::instance->BuyProduct(0);
  run.Tap("Store/Buy");
  Purchaser::instance->BuyProduct(2);  // while the first is being charged
  EXPECT_EQ(Toast::instance->messageText, "Please wait: a purchase is still in progress.");
  run.world().input.BackKey();  // a payment under way cannot be called back
  run.harness.Step();
  ASSERT_TRUE(run.WaitForPurchase());
  // Leaves time for a wrongly queued second purchase to show itself before the checks.
  run.Seconds(0.5f);
  EXPECT_FALSE(LocalStore::instance->SheetShowing());
  EXPECT_EQ(CurrencyController::GetBalance(), CurrencyController::DEFAULT_CURRENCY + 100);
}

TEST_F(StoreTest, EachStepWritesItsLogLine) {
  LogLines log;
  GameRun run(dir.Path(), WriteCatalogue(Catalogue()), HOME_SCENE);
  // GameRun has stepped 2 frames and the store needs 5 to initialise, so it is still not ready. A
  // shorter `initialiseFrames` or more steps in the constructor would break this check.
  Purchaser::instance->BuyProduct(0);  // before the store has answered
  EXPECT_TRUE(log.Has("BuyProductID FAIL. Not initialized."));
  Purchaser::instance->RestorePurchases();
  EXPECT_TRUE(log.Has("RestorePurchases FAIL. Not initialized."));

  ASSERT_TRUE(run.WaitForStore());
  EXPECT_TRUE(log.Has("OnInitialized: PASS"));
  Purchaser::instance->BuyProductID("consumable");  // a placeholder: not for sale
  EXPECT_TRUE(log.Has(
      "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
      "purchase"));
  Purchaser::instance->BuyProduct(0);
  EXPECT_TRUE(log.Has("Purchasing product asychronously: 'marble.ruby1'"));
  run.Tap("Store/Buy");
  ASSERT_TRUE(run.WaitForPurchase());
  EXPECT_TRUE(log.Has("ProcessPurchase: PASS. Product: 'marble.ruby1'"));

  Purchaser::instance->RestorePurchases();
  // The platform name comes from Purchaser itself, so the expected line holds wherever the tests
  // are built.
  EXPECT_TRUE(log.Has(std::string("RestorePurchases FAIL. Not supported on this platform. "
                                  "Current = ") +
                      Purchaser::PlatformName()));
}

}  // namespace
