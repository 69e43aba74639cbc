/*
 * Gathers helpers that work on the stored preferences, the current world and the random source.
 * Flags, counters and time stamps live in CPlayerPrefs under the key strings written here, so
 * changing a string loses the value players have saved. LoadScene checks the index and then hands
 * it to the fader or to DoLoadScene; without a current world, scene calls do nothing. The timed
 * actions all read GetCurrentTime, whose clock can be replaced.
 */
#include "shell/CUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <string_view>

#include "engine/Log.h"
#include "engine/World.h"
#include "shell/CPlayerPrefs.h"
#include "shell/GameSettings.h"
#include "shell/JobWorker.h"
#include "shell/SaturatingAdd.h"
#include "shell/ScreenFader.h"

namespace {

// Empty until SetClockForTest fills it; GetCurrentTime reads the system clock while it is empty.
std::function<double()>& TestClock() {
  static std::function<double()> clock;
  return clock;
}

// Longer addresses are not links a settings file means.
constexpr std::size_t MAX_LINK_LENGTH = 2048;

// The store link of the settings; empty (with the reason logged) when they cannot be read.
std::string StoreLink() {
  // Caught here so that unreadable settings do not stop RateGame before it stores its flag.
  try {
    return GameSettings::Get().store.link;
  } catch (const std::exception& e) {
    Log::Warn(std::string("the store link cannot be read: ") + e.what());
    return {};
  }
}

// Opens the link when it is a web address and an opener exists; logs why not otherwise.
void OpenLink(const std::string& url) {
  if (url.empty()) {
    Log::Warn("no store link is set (settings \"store.link\"); the store page is not opened");
    return;
  }
  // Comes before the opener is used, so the opener receives only addresses that IsWebLink accepts.
  if (!CUtils::IsWebLink(url)) {
    Log::Warn("the store link \"" + url + "\" is not an http or https address; not opening it");
    return;
  }
  if (!CUtils::linkOpener) {
    Log::Info("no link opener in this run; the store page " + url + " is not opened");
    return;
  }
  std::string error;
  if (!CUtils::linkOpener(url, error)) {
    Log::Warn("could not open the store page " + url + ": " + error);
  }
}

// Action "daily" is stamped under the key "daily_time".
std::string ActionKey(const std::string& action) {
  return action + "_time";
}

}  // namespace

void CUtils::SetRateGame() {
  CPlayerPrefs::SetBool("rate_game", true);
}
bool CUtils::IsGameRated() {
  return CPlayerPrefs::GetBool("rate_game", false);
}
void CUtils::SetBuyItem() {
  CPlayerPrefs::SetBool("buy_item", true);
}
bool CUtils::IsBuyItem() {
  return CPlayerPrefs::GetBool("buy_item", false);
}

bool CUtils::IsWebLink(const std::string& url) {
  if (url.size() > MAX_LINK_LENGTH) {
    return false;
  }
  std::size_t schemeEnd = 0;
  for (const char* scheme : {"http://", "https://"}) {
    const std::string_view prefix(scheme);
    if (url.size() > prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      schemeEnd = prefix.size();
    }
  }
  // No spaces or control characters: the opener gets the address as one plain argument.
  return schemeEnd > 0 && std::none_of(url.begin(), url.end(), [](char c) {
           // As a signed char, a byte from 0x80 up would be negative and count as a control
           // character; unsigned, UTF-8 addresses pass.
           const auto byte = static_cast<unsigned char>(c);
           return byte <= 0x20 || byte == 0x7f;
         });
}

void CUtils::RateGame() {
  // Both the hub and its callback are optional, and the link is opened either way.
  if (JobWorker* hub = JobWorker::instance.Get(); hub && hub->onLink2Store) {
    hub->onLink2Store();
  }
  OpenLink(StoreLink());
  // Runs whatever became of the link, since OpenLink only logs its failures.
  SetRateGame();
}

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
  const std::string key = "numof_enter_scene_" + sceneName;
  // A scene not counted before reads as 0, so its first visit returns 1.
  const int count = SaturatingAdd(CPlayerPrefs::GetInt(key), 1);
  CPlayerPrefs::SetInt(key, count);
  return count;
}

void CUtils::SetLeaderboardScore(int score) {
  CPlayerPrefs::SetInt("leaderboard_score", score);
}
int CUtils::GetLeaderboardScore() {
  return CPlayerPrefs::GetInt("leaderboard_score");
}

void CUtils::SetAndroidVersion(const std::string& version) {
  CPlayerPrefs::SetString("android_version", version);
}
void CUtils::SetIOSVersion(const std::string& version) {
  CPlayerPrefs::SetString("ios_version", version);
}
void CUtils::SetWindowsPhoneVersion(const std::string& version) {
  CPlayerPrefs::SetString("wp_version", version);
}

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
  if (!World::HasCurrent()) {
    return;
  }
  // Checked before the fader is involved, so a bad index does not start a fade that has no scene
  // to end in.
  if (!World::Current().scenes().Find(sceneIndex)) {
    Log::Warn("no scene with build index " + std::to_string(sceneIndex));
    return;
  }
  // Without a fader in the world the scene is loaded directly, even when a fade was asked for.
  if (ScreenFader* fader = ScreenFader::instance.Get(); fader && useScreenFader) {
    fader->GotoScene(sceneIndex);
    return;
  }
  DoLoadScene(sceneIndex);
}

void CUtils::DoLoadScene(int sceneIndex) {
  if (World::HasCurrent()) {
    World::Current().LoadScene(sceneIndex);
  }
}

void CUtils::ReloadScene(bool useScreenFader) {
  if (World::HasCurrent()) {
    LoadScene(World::Current().ActiveScene(), useScreenFader);
  }
}

double CUtils::GetCurrentTime() {
  if (TestClock()) {
    return TestClock()();
  }
  const auto now = std::chrono::system_clock::now();
  // The whole seconds serve only to look up the zone offset; the result keeps the fraction from
  // `now`. At UTC+1 the offset is 3600, so noon UTC counts as 13:00.
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  // Stored times count local wall-clock seconds, so shift UTC by the zone's offset.
  return std::chrono::duration<double>(now.time_since_epoch()).count() + double(local.tm_gmtoff);
}

void CUtils::SetClockForTest(std::function<double()> clock) {
  TestClock() = std::move(clock);
}

void CUtils::SetActionTime(const std::string& action) {
  CPlayerPrefs::SetDouble(ActionKey(action), GetCurrentTime());
}

double CUtils::GetActionTime(const std::string& action) {
  return CPlayerPrefs::GetDouble(ActionKey(action));
}

double CUtils::GetActionDeltaTime(const std::string& action) {
  const double stamped = GetActionTime(action);
  // A stamp of 0 is also what GetDouble returns for a missing key, so it stands for never stamped.
  return stamped == 0 ? 0 : GetCurrentTime() - stamped;
}

// With `time` 60, 59.9 elapsed seconds truncate to 59 and the action is not yet available. An
// available result does not stamp the action: the caller must call SetActionTime, or it stays
// available.
bool CUtils::IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
  if (!CPlayerPrefs::HasKey(ActionKey(action))) {
    if (!availableFirstTime) {
      SetActionTime(action);
    }
    return availableFirstTime;
  }
  // Truncated in double: a tampered time must not overflow an integer conversion.
  return std::trunc(GetCurrentTime() - GetActionTime(action)) >= time;
}

int CUtils::ChooseRandomWithProbs(std::span<const float> probs) {
  return ChooseWithProbs(probs, Random::Value());
}

int CUtils::ChooseWithProbs(std::span<const float> probs, float unit) {
  float total = 0;
  for (const float weight : probs) {
    total += weight;
  }
  // Scaling by the total means weights need not sum to 1. For weights 1, 0, 3 and unit 0.5, r
  // starts at 2, drops to 1 after the first, passes the 0, and is below 3, so index 2 is chosen.
  float r = unit * total;
  for (std::size_t i = 0; i < probs.size(); ++i) {
    // Strictly less, so a weight of 0 is not chosen even when r is exactly 0.
    if (r < probs[i]) {
      return static_cast<int>(i);
    }
    r -= probs[i];
  }
  // A draw at the very top of the range (or float rounding) passes every weight; it goes to the
  // last index that can be drawn at all, never to a trailing weight of 0.
  for (std::size_t i = probs.size(); i-- > 0;) {
    if (probs[i] > 0) {
      return static_cast<int>(i);
    }
  }
  // Reached only when no weight is positive: the last index, or -1 for an empty list.
  return static_cast<int>(probs.size()) - 1;
}

// From (0,0,0) to (4,0,0) with delta 1, the side vector is (0,1,0) and the result (2,1,0); a
// negative delta pushes to the right.
Vec3 CUtils::GetMiddlePoint(const Vec3& begin, const Vec3& end, float delta) {
  const Vec3 d = end - begin;
  const Vec3 mid = begin + d * 0.5f;
  // Normalized() gives the zero vector for lengths up to 0.00001.
  const Vec3 side = Vec3(-d.y, d.x, 0).Normalized();
  return mid + side * delta;
}

// The world test must come first, since Current is used only when a world exists.
bool CUtils::IsPointerOverUIObject() {
  return World::HasCurrent() && World::Current().input.PointerOverInterface();
}

std::vector<GameObject*> CUtils::GetChildren(const GameObject* parent) {
  return parent ? parent->Children() : std::vector<GameObject*>{};
}
