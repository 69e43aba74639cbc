/*
 * Checks what the player preference helpers read, write and announce, from level and balance calls
 * down to the text held in the shared PrefStore. A setter goes through CPlayerPrefs, which turns
 * the value into text and normally encrypts it under a password made from its key. Reading through
 * the helpers tests the value, while reading through Store() tests the stored form. The store, the
 * test clock, the encryption switch and the loaded GameSettings are process-wide, and the tests
 * change them without putting them back. Each test therefore counts on starting from an empty
 * store and shipped settings, which is why an untouched balance is 10 throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "shell/AudioSwitches.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/CorvaneUtils.h"
#include "shell/CurrencyController.h"
#include "shell/DevelopmentOnly.h"
#include "shell/GameSettings.h"
#include "shell/Guide.h"
#include "shell/LevelController.h"
#include "shell/PlainFlags.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

PrefStore& Store() {
  return PrefStore::Instance();
}

// Accepts padded Base64 only. For a 24-character text ending in "==", body is 22, so two padding
// characters are allowed and the first 22 must be Base64 digits.
bool IsBase64(const std::string& text) {
  // If the text holds nothing but '=', or nothing at all, find_last_not_of gives npos and adding 1
  // wraps to 0. The size checks below then reject it, since "====" would have four padding
  // characters.
  const std::size_t body = text.find_last_not_of('=') + 1;
  const auto isDigit = [](char c) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // above 0x7f can have.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
  };
  return !text.empty() && text.size() % 4 == 0 && text.size() - body <= 2 &&
         std::all_of(text.begin(), text.begin() + long(body), isDigit);
}

// Pins the value each getter falls back to when its key is absent. Changing one of these defaults
// changes what players without that key see, so it should fail here first.
TEST(Prefs, FreshInstallReadsTheDefaults) {
  EXPECT_EQ(LevelController::GetCurrentLevel(), 1);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 1);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  for (int booster = 0; booster <= 4; ++booster) {
    EXPECT_EQ(Corvane::Utils::GetBoosterNumber(booster), 2);
  }
  EXPECT_TRUE(AudioSwitches::MusicEnabled());
  EXPECT_TRUE(AudioSwitches::SoundEnabled());
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(LevelController::GetNumStar(level, 0), 0);
    EXPECT_EQ(LevelController::GetNumStar(level, 1), 1);  // the caller's default
    EXPECT_EQ(Corvane::Utils::GetNumAttempts(level), 0);
  }
  EXPECT_FALSE(Guide::IsDone(Guide::Type::SwitchBalls));
  EXPECT_FALSE(CUtils::IsGameRated());
  EXPECT_FALSE(CUtils::IsBuyItem());
  EXPECT_EQ(Corvane::Utils::GetAskRateTime(), 0);
  EXPECT_EQ(PlainFlags::GetNoadsActive(), 0);
  EXPECT_EQ(PlainFlags::GetBuyrubi(), 0);
  EXPECT_EQ(PlainFlags::GetAdvidieo(), 0);
  EXPECT_TRUE(Store().Keys().empty());  // reading stores nothing
}

// A replay with a worse result must not cost stars: writing 1 over 3 is ignored. Level 6 shows
// that the kept maximum belongs to one level and is not shared.
TEST(Prefs, StarsNeverDecrease) {
  LevelController::SetNumStar(5, 3);
  LevelController::SetNumStar(5, 1);
  EXPECT_EQ(LevelController::GetNumStar(5, 0), 3);
  LevelController::SetNumStar(6, 2);
  EXPECT_EQ(LevelController::GetNumStar(6, 0), 2);
}

// Records both balance events in the order they arrive. The handlers capture this, so an instance
// has to stay where it was created and must not be copied or moved.
struct BalanceEvents {
  // Declared before the subscriptions so that it is built first and destroyed last, since their
  // handlers append to it.
  std::vector<std::string> seen;
  Subscription changed =
      CurrencyController::onBalanceChanged.Subscribe([this] { seen.push_back("changed"); });
  Subscription increased = CurrencyController::onBallanceIncreased.Subscribe(
      [this](int amount) { seen.push_back("increased " + std::to_string(amount)); });
};

TEST(Prefs, DebitBeyondTheBalanceChangesNothingAndRaisesNothing) {
  // Set before the recorder exists, so that nothing raised by this call can end up in the list.
  CurrencyController::SetBalance(9);
  BalanceEvents events;
  EXPECT_FALSE(CurrencyController::DebitBalance(10));
  EXPECT_EQ(CurrencyController::GetBalance(), 9);
  EXPECT_TRUE(events.seen.empty());

  // The exact balance is the boundary: 10 can be taken from 10, whereas 10 from 9 was refused.
  CurrencyController::SetBalance(10);
  EXPECT_TRUE(CurrencyController::DebitBalance(10));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  // One entry has to account for both SetBalance(10) and the debit, so a second notification from
  // either would fail here. A debit also must not report an increase.
  EXPECT_EQ(events.seen, std::vector<std::string>{"changed"});
}

// Starts from the default of 10, so a credit of 10 gives 20. Listeners to the increase can rely on
// the general change having been announced already.
TEST(Prefs, CreditRaisesChangedBeforeIncreased) {
  BalanceEvents events;
  CurrencyController::CreditBalance(10);
  EXPECT_EQ(CurrencyController::GetBalance(), 20);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"changed", "increased 10"}));
}

// Counters come from a file a player can edit; the largest must not wrap round.
TEST(Prefs, CountersSaturateInsteadOfWrapping) {
  constexpr int MAX = std::numeric_limits<int>::max();
  // The default 10 plus MAX does not fit in an int, so the sum has to be clamped instead of
  // becoming negative.
  CurrencyController::CreditBalance(MAX);
  EXPECT_EQ(CurrencyController::GetBalance(), MAX);
  CurrencyController::SetBalance(5);
  // Debiting a negative amount adds to the balance. Here 5 + 2147483648 exceeds MAX by 6, and the
  // minimum int cannot even be negated as an int, so the arithmetic needs a wider type or a check
  // beforehand.
  EXPECT_TRUE(CurrencyController::DebitBalance(std::numeric_limits<int>::min()));
  EXPECT_EQ(CurrencyController::GetBalance(), MAX);

  // Written directly under the key the counter uses, because reaching the limit by counting is not
  // practical.
  CPlayerPrefs::SetInt("num_attempt_level_1", MAX);
  Corvane::Utils::IncreaseNumAttempts(1);
  EXPECT_EQ(Corvane::Utils::GetNumAttempts(1), MAX);
  Corvane::Utils::SetBoosterNumber(0, MAX);
  Corvane::Utils::ChangeBoosterNumber(0, 1);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(0), MAX);
  CPlayerPrefs::SetInt("numof_enter_scene_Map", MAX);
  // The returned count is the clamped one, so a caller sees the same value that is stored.
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), MAX);
}

TEST(Prefs, EveryBalanceChangeIsOnDiskAtOnce) {
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  // Gives the shared store a real file. Without one, Save has nowhere to write and the comparison
  // below would have nothing to read.
  ASSERT_TRUE(Store().Open(file));
  CurrencyController::CreditBalance(5);
  PrefStore onDisk;
  ASSERT_TRUE(onDisk.Open(file));
  // Compares the stored texts, which are encrypted, so the second store needs no decryption. It
  // also pins CURRENCY to the key "coins".
  EXPECT_EQ(onDisk.GetString(CurrencyController::CURRENCY), Store().GetString("coins"));
  // The default 10 plus the credit of 5 makes 15, so this debit empties the balance exactly.
  ASSERT_TRUE(CurrencyController::DebitBalance(15));
  // onDisk holds what it loaded earlier, so it must be opened again to see the debit.
  ASSERT_TRUE(onDisk.Open(file));
  EXPECT_EQ(onDisk.GetString("coins"), Store().GetString("coins"));
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST(Prefs, BooleanIsTrueOnlyForTheIntegerOne) {
  // A stored 2 reads as false even though the caller's default is true: the default serves a
  // missing value, not one that is present but differs from 1.
  CPlayerPrefs::SetInt("flag", 2);
  EXPECT_FALSE(CPlayerPrefs::GetBool("flag", true));
  CPlayerPrefs::SetInt("flag", 1);
  EXPECT_TRUE(CPlayerPrefs::GetBool("flag", false));
  // SetBool shares its form with SetInt, so false reads back as the integer 0 and not as the
  // fallback 9.
  CPlayerPrefs::SetBool("flag", false);
  EXPECT_EQ(CPlayerPrefs::GetInt("flag", 9), 0);
  AudioSwitches::SetMusicEnabled(false);
  EXPECT_FALSE(AudioSwitches::MusicEnabled());
  EXPECT_TRUE(AudioSwitches::SoundEnabled());
}

// The key is built from the enumerator's name, as in "is_guide_SwitchBalls_done". Renaming one
// would orphan the progress saved under the old name, while reordering the enum is harmless as
// long as no key contains the number.
TEST(Prefs, GuideKeysUseTheTypeName) {
  const std::vector<std::pair<Guide::Type, std::string>> names = {
      {Guide::Type::SwitchBalls, "SwitchBalls"},
      {Guide::Type::TipSkipBall, "TipSkipBall"},
      {Guide::Type::TipSwitchBalls, "TipSwitchBalls"},
      {Guide::Type::BeatBoss2, "BeatBoss2"},
  };
  for (const auto& [type, name] : names) {
    Guide::SetDone(type, true);
    EXPECT_TRUE(Store().HasKey("is_guide_" + name + "_done")) << name;
    EXPECT_TRUE(Guide::IsDone(type));
  }
  EXPECT_FALSE(Store().HasKey("is_guide_0_done"));
  // Clearing must work too, so IsDone has to look at the stored value and not just at whether the
  // key exists.
  Guide::SetDone(Guide::Type::BeatBoss2, false);
  EXPECT_FALSE(Guide::IsDone(Guide::Type::BeatBoss2));
}

// The encryption password includes the key name, so equal values give different texts. A player
// therefore cannot copy one entry's text over another's and have it accepted.
TEST(Prefs, SameValueUnderTwoKeysIsStoredDifferently) {
  CPlayerPrefs::SetInt("first", 5);
  CPlayerPrefs::SetInt("second", 5);
  EXPECT_NE(Store().GetString("first"), Store().GetString("second"));
  EXPECT_EQ(CPlayerPrefs::GetInt("first"), 5);
  EXPECT_EQ(CPlayerPrefs::GetInt("second"), 5);
}

// What a player opening the file sees: times as plain numbers, flags as plain integers and
// everything else as Base64.
TEST(Prefs, OnlyTimesAndThePlainFlagsAreReadableInTheStore) {
  // A fixed clock makes the stored times predictable, and the half second shows that the fraction
  // is kept in the text.
  CUtils::SetClockForTest([] { return 1700000000.5; });
  LevelController::SetCurrentLevel(3);
  LevelController::SetUnlockLevel(4);
  LevelController::SetNumStar(2, 3);
  CurrencyController::SetBalance(42);
  Corvane::Utils::ChangeBoosterNumber(4, 1);
  Corvane::Utils::IncreaseNumAttempts(2);
  Corvane::Utils::SetAskRateTime();
  AudioSwitches::SetSoundEnabled(false);
  Guide::SetDone(Guide::Type::TipSkipBall, true);
  CUtils::SetRateGame();
  CUtils::SetBuyItem();
  CUtils::IncreaseNumofEnterScene("Map");
  CUtils::SetLeaderboardScore(12);
  CUtils::SetAndroidVersion("1.0.0");
  CUtils::SetActionTime("free_ruby");
  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  PlainFlags::SetBuyrubi(PlainFlags::FROM_SECOND_CHANCE);
  PlainFlags::SetAdvidieo(PlainFlags::FROM_SECOND_CHANCE);

  const std::vector<std::string> plainDoubles = {"ask_rate_time", "free_ruby_time"};
  const std::vector<std::string> plainInts = {"Noads_active", "advidieo", "buyrubi"};
  // Sorts the keys into three groups by name. A key that is in neither list has to be Base64, so a
  // new setting stored in the clear fails here until it is listed on purpose.
  for (const std::string& key : Store().Keys()) {
    SCOPED_TRACE(key);
    if (std::find(plainInts.begin(), plainInts.end(), key) != plainInts.end()) {
      EXPECT_EQ(Store().KindOf(key), PrefStore::Kind::Int);
    } else if (std::find(plainDoubles.begin(), plainDoubles.end(), key) != plainDoubles.end()) {
      EXPECT_EQ(Store().GetString(key), "1700000000.5");
    } else {
      EXPECT_TRUE(IsBase64(Store().GetString(key))) << Store().GetString(key);
    }
  }
  // The 18 calls above write one key each. The count catches a setter that stores nothing, which
  // the loop over existing keys could not notice.
  EXPECT_EQ(Store().Keys().size(), 18u);
  EXPECT_EQ(Store().GetInt("Noads_active"), 5);
  // Reads some values back through their helpers: booster 4 had the default 2 and gained 1, and
  // the second visit to "Map" returns 2.
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(4), 3);
  EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Map"), 2);
  EXPECT_EQ(CPlayerPrefs::GetString("android_version"), "1.0.0");
}

TEST(Prefs, BoosterChangeRaisesItsId) {
  std::vector<int> changed;
  const Subscription counting =
      Corvane::Utils::onBoosterNumberChanged.Subscribe([&](int id) { changed.push_back(id); });
  // Takes the default 2 down to 0. The event must carry the booster's id, 1, and not the change or
  // the new count, and must be raised once.
  Corvane::Utils::ChangeBoosterNumber(1, -2);
  EXPECT_EQ(Corvane::Utils::GetBoosterNumber(1), 0);
  EXPECT_EQ(changed, std::vector<int>{1});
}

TEST(Prefs, ActionBecomesAvailableAfterWholeSeconds) {
  // The clock reads this variable by reference, so assigning to it moves the time on without any
  // waiting.
  double now = 5000;
  CUtils::SetClockForTest([&] { return now; });
  EXPECT_FALSE(CUtils::IsActionAvailable("x", 60, false));  // starts the clock
  EXPECT_EQ(CUtils::GetActionTime("x"), 5000);
  // The elapsed 59.9 seconds are cut to 59 for the availability check, while GetActionDeltaTime
  // still reports the fraction.
  now = 5059.9;  // 59 whole seconds
  EXPECT_FALSE(CUtils::IsActionAvailable("x", 60, false));
  EXPECT_NEAR(CUtils::GetActionDeltaTime("x"), 59.9, 1e-9);
  now = 5060;
  EXPECT_TRUE(CUtils::IsActionAvailable("x", 60, false));

  // With true as the last argument, an action that has no stored time is available at once. The
  // caller has to record the use itself, because asking leaves no "y_time" behind.
  EXPECT_TRUE(CUtils::IsActionAvailable("y", 60, true));
  EXPECT_FALSE(CPlayerPrefs::HasKey("y_time"));  // the first free use stores nothing
  EXPECT_EQ(CUtils::GetActionDeltaTime("y"), 0);
}

TEST(Prefs, LocalClockIsNearTheSystemClock) {
  const double utc = double(std::time(nullptr));
  // Zone offsets lie within -12 h and +14 h.
  EXPECT_GT(CUtils::GetCurrentTime(), utc - 12 * 3600 - 5);
  // The extra 5 seconds on either side allow for the time that passes between the two clock
  // readings.
  EXPECT_LT(CUtils::GetCurrentTime(), utc + 14 * 3600 + 5);
}

TEST(Prefs, PlainDoublesRoundTripAsInvariantText) {
  // The text must carry enough digits to give back exactly the same double, yet stay short: 0.1 is
  // stored as "0.1" and not with its long binary expansion.
  CPlayerPrefs::SetDouble("t", 1700000000.1234567);
  EXPECT_EQ(Store().GetString("t"), "1700000000.1234567");
  EXPECT_EQ(CPlayerPrefs::GetDouble("t"), 1700000000.1234567);
  CPlayerPrefs::SetDouble("tiny", 0.1);
  EXPECT_EQ(Store().GetString("tiny"), "0.1");
  EXPECT_EQ(CPlayerPrefs::GetDouble("missing", 2.5), 2.5);
  Store().SetString("empty", "");
  EXPECT_EQ(CPlayerPrefs::GetDouble("empty", 2.5), 0);
  // Floats need their own formatting. Widened to double first, 0.1f would print as roughly
  // 0.10000000149 instead of "0.1".
  CPlayerPrefs::SetFloat("f", 0.1f);
  EXPECT_EQ(CPlayerPrefs::DecryptedText("f"), "0.1");
  EXPECT_EQ(CPlayerPrefs::GetFloat("f"), 0.1f);
  // The smallest 64-bit value has no positive counterpart, so a parser that reads the digits first
  // and negates afterwards would overflow.
  CPlayerPrefs::SetLong("l", std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(CPlayerPrefs::GetLong("l"), std::numeric_limits<std::int64_t>::min());
}

// A hand-edited value reads as absent: its default, and one warning naming the key however
// often it is read.
TEST(Prefs, TamperedValueReadsAsItsDefault) {
  CPlayerPrefs::SetString("elsewhere", "10");
  CPlayerPrefs::SetString("word", "12abc");
  CPlayerPrefs::SetString("huge", "99999999999");
  // The stored texts are copied out here, before the loop, because DeleteAll at the end of each
  // round removes the keys they come from.
  const std::vector<std::string> tampered = {
      "not base64!",
      "QUJD",                          // Base64, but not whole cipher blocks
      Store().GetString("elsewhere"),  // encrypted under another key's password
      Store().GetString("word"),       // decrypts, but is no number
      Store().GetString("huge"),       // beyond 32 bits
      "",
      "WOS7b9QITebWtCAq08d8JA",  // valid text with its padding cut off
  };
  for (const std::string& text : tampered) {
    SCOPED_TRACE(text);
    Store().SetString("coins", text);
    Store().SetString("music_enabled", text);
    LogCapture log;
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_TRUE(AudioSwitches::MusicEnabled());
    // Three reads give two messages, one for each key: the second read of "coins" must stay
    // silent.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_NE(log.messages[0].find("'coins'"), std::string::npos) << log.messages[0];
    EXPECT_NE(log.messages[1].find("'music_enabled'"), std::string::npos);
    CPlayerPrefs::DeleteAll();  // forgets the warnings with the keys
  }
  // An integer entry is not converted to text, so both the balance and GetString fall back to
  // their defaults.
  Store().SetInt("coins", 50);  // another kind under the key
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_EQ(CPlayerPrefs::GetString("coins", "fallback"), "fallback");
  Store().SetString("ask_rate_time", "yesterday");
  EXPECT_EQ(Corvane::Utils::GetAskRateTime(), 0);
}

// Expected texts computed once with a second implementation (Python's hashlib and the
// `cryptography` package), never with this code, using the salts of content/settings.json:
//
//   import base64, hashlib
//   from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
//   from cryptography.hazmat.primitives import padding
//   def stored(key, text):
//       password = hashlib.md5((key + "-2075527634").encode()).hexdigest()
//       derived = hashlib.pbkdf2_hmac("sha1", password.encode(),
//                                     bytes.fromhex("61857370b4715b79ec970774b4"), 1000, 48)
//       padder = padding.PKCS7(128).padder()
//       data = padder.update(text.encode("utf-16-le")) + padder.finalize()
//       enc = Cipher(algorithms.AES(derived[:32]), modes.CBC(derived[32:])).encryptor()
//       return base64.b64encode(enc.update(data) + enc.finalize()).decode()
//   stored("coins", "25"); stored("name", "h\u00e9llo \U0001F600")
//
// and "coins" = 1234 with the command line, K and IV being derived[:32] and derived[32:]:
//   printf '1\0002\0003\0004\000' | openssl enc -aes-256-cbc -K $K -iv $IV -base64
TEST(Prefs, StoredTextMatchesAnIndependentImplementation) {
  struct Vector {
    std::string key, text, stored;
  };
  // The texts are UTF-16 before encryption. "25" takes 4 bytes and pads to one 16-byte block, or
  // 24 Base64 characters. The "name" text is 8 units, exactly 16 bytes, so PKCS7 adds a whole
  // block and the result is 32 bytes, or 44 characters.
  const std::vector<Vector> vectors = {
      {"coins", "25", "WOS7b9QITebWtCAq08d8JA=="},
      {"coins", "1234", "pc0lBK0ITZFw20S2nveHbg=="},
      {"name", "h\xc3\xa9llo \xf0\x9f\x98\x80", "ei4A6p5Rwluj5zmYy22VPLWer9u9Bs4ffAEpU4Ot09w="},
  };
  // The cold pass drops the cached cipher data before each vector, so it is derived again. The
  // warm pass reuses it, and both have to produce the same text.
  for (const bool cold : {true, false}) {
    for (const Vector& v : vectors) {
      SCOPED_TRACE(v.key + "=" + v.text + (cold ? " cold" : " warm"));
      if (cold) {
        CPlayerPrefs::ClearCipherCache();
      }
      CPlayerPrefs::SetString(v.key, v.text);
      EXPECT_EQ(Store().GetString(v.key), v.stored);
      // Puts the expected text back as an ordinary string, so the next read has to decrypt it and
      // cannot use the plain text kept from the write.
      Store().SetString(v.key, v.stored);
      EXPECT_EQ(CPlayerPrefs::GetString(v.key), v.text);
    }
  }
  Store().SetString("coins", "pc0lBK0ITZFw20S2nveHbg==");
  EXPECT_EQ(CurrencyController::GetBalance(), 1234);
}

// A written value reads back as decrypting its stored text gives it, whether or not that text
// has been made yet: malformed UTF-8 comes back as U+FFFD either way.
TEST(Prefs, WrittenTextReadsTheSameBeforeAndAfterItIsStored) {
  // Pairs of what is written and what must be read. A lone 0xff becomes one U+FFFD, and the
  // cut-off sequence e2 82 becomes two, one for each byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"h\xc3\xa9llo \xf0\x9f\x98\x80", "h\xc3\xa9llo \xf0\x9f\x98\x80"},
      {"bad \xff end", "bad \xef\xbf\xbd end"},
      {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
      {"", ""},
  };
  for (const auto& [written, read] : cases) {
    SCOPED_TRACE(written);
    CPlayerPrefs::SetString("name", written);
    // This read comes before anything has asked for the stored text, so it covers the value as its
    // writer left it. The GetString on the store below is what forces the encrypted text to be
    // made.
    EXPECT_EQ(CPlayerPrefs::GetString("name"), read);
    const std::string stored = Store().GetString("name");
    EXPECT_TRUE(IsBase64(stored)) << stored;
    EXPECT_EQ(CPlayerPrefs::GetString("name"), read);
    Store().SetString("name", stored);  // as a save file gives it back
    EXPECT_EQ(CPlayerPrefs::GetString("name"), read);
  }
}

TEST(Prefs, WithoutEncryptionValuesAreStoredAsTheirText) {
  // The switch affects reading as well as writing: the balance below is parsed straight from "-7"
  // without decryption.
  CPlayerPrefs::_useRijndael = false;
  CPlayerPrefs::SetInt("coins", -7);
  EXPECT_EQ(Store().GetString("coins"), "-7");
  EXPECT_EQ(CurrencyController::GetBalance(), -7);
}

TEST(Prefs, DevelopmentAidAppliesItsSettingsWhenItStarts) {
  TempDir dir;
  ASSERT_TRUE(Store().Open(dir / "prefs.json"));
  World world;
  auto* aid = world.CreateObject("aid")->AddComponent<DevelopmentOnly>();
  // The fields are filled in before World::Step, because the component applies them when it starts
  // during that step.
  aid->setRuby = true;
  aid->ruby = 50;
  aid->setUnlockLevel = true;
  aid->unlockLevel = 7;
  world.Step();
  EXPECT_EQ(CurrencyController::GetBalance(), 50);
  EXPECT_EQ(LevelController::GetUnlockLevel(), 7);

  auto* wipe = world.CreateObject("wipe")->AddComponent<DevelopmentOnly>();
  wipe->setRuby = true;
  wipe->ruby = 99;
  wipe->clearAllPrefs = true;  // applied last, so the balance goes too
  world.Step();
  EXPECT_TRUE(Store().Keys().empty());
  // A separate store reads the file, which shows that the wipe was saved and not just done in
  // memory.
  PrefStore onDisk;
  ASSERT_TRUE(onDisk.Open(dir / "prefs.json"));
  EXPECT_TRUE(onDisk.Keys().empty());
}

// Existing saves can be decrypted only with these salts. Changing either one in the settings would
// make stored encrypted values unreadable, and they would fall back to their defaults.
TEST(GameSettings, ShippedSaltsAreTheOnesSavesWereWrittenWith) {
  const GameSettings::Prefs& prefs = GameSettings::Get().prefs;
  EXPECT_EQ(prefs.salt, -2075527634);
  const std::array<std::uint8_t, 13> derivation = {0x61, 0x85, 0x73, 0x70, 0xb4, 0x71, 0x5b,
                                                   0x79, 0xec, 0x97, 0x07, 0x74, 0xb4};
  EXPECT_EQ(prefs.derivationSalt, derivation);
}

TEST(GameSettings, BrokenFileIsRefusedWithTheFieldNamed) {
  TempDir dir;
  struct Case {
    std::string text, mentions;
  };
  // Each text breaks one rule, and the error must name the place. For example, 2147483648 is one
  // more than a 32-bit int can hold, "6185" gives 2 bytes where 13 are needed, and "zz" is not
  // hexadecimal.
  const std::vector<Case> cases = {
      {"{", "not valid JSON"},
      {"[]", "JSON object"},
      {R"({"other": {}})", "prefs"},
      {R"({"prefs": {"derivationSalt": "61857370b4715b79ec970774b4"}})", "prefs.salt: missing"},
      {R"({"prefs": {"salt": "12", "derivationSalt": "61857370b4715b79ec970774b4"}})",
       "prefs.salt"},
      {R"({"prefs": {"salt": 2147483648, "derivationSalt": "61857370b4715b79ec970774b4"}})",
       "prefs.salt"},
      {R"({"prefs": {"salt": 1, "derivationSalt": "6185"}})", "prefs.derivationSalt"},
      {R"({"prefs": {"salt": 1, "derivationSalt": "61857370b4715b79ec970774zz"}})",
       "prefs.derivationSalt"},
      {R"({"prefs": {"salt": 1}})", "prefs.derivationSalt: missing"},
  };
  const fs::path file = dir / "settings.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteText(file, c.text);
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the checks
    // for this one.
    std::string error;
    EXPECT_FALSE(GameSettings::LoadFrom(file, error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(GameSettings::LoadFrom(dir / "missing.json", error));
  EXPECT_NE(error.find("missing.json"), std::string::npos);
  EXPECT_EQ(GameSettings::Get().prefs.salt, -2075527634);  // the failures changed nothing
}

TEST(GameSettings, OtherSaltsGiveOtherStoredText) {
  CPlayerPrefs::SetInt("coins", 25);
  // Taken before other salts are loaded, since this is the text to compare against.
  const std::string shipped = Store().GetString("coins");
  TempDir dir;
  WriteText(dir / "settings.json",
            R"({"prefs": {"salt": 7, "derivationSalt": "00112233445566778899aabbcc"}})");
  std::string error;
  ASSERT_TRUE(GameSettings::LoadFrom(dir / "settings.json", error)) << error;
  EXPECT_EQ(GameSettings::Get().prefs.salt, 7);
  // The same key and value are written again after the load. A cipher key cached under the old
  // salts must not be reused, or the text would come out unchanged.
  CPlayerPrefs::SetInt("coins", 25);
  EXPECT_NE(Store().GetString("coins"), shipped);
  EXPECT_EQ(CurrencyController::GetBalance(), 25);
}

}  // namespace
