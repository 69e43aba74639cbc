#pragma once

#include <cassert>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"

// Small class-wide helpers of the shell, grouped by what they serve.
class CUtils {
 public:
  // ---- Stored flags and counters ----------------------------------------------------------

  static void SetRateGame();  // the player was sent to the store page to rate
  static bool IsGameRated();
  static void SetBuyItem();  // at least one purchase succeeded
  static bool IsBuyItem();
  // Counts one more visit of the scene and returns the new count.
  static int IncreaseNumofEnterScene(const std::string& sceneName);
  static void SetLeaderboardScore(int score);
  static int GetLeaderboardScore();
  static void SetAndroidVersion(const std::string& version);
  static void SetIOSVersion(const std::string& version);
  static void SetWindowsPhoneVersion(const std::string& version);

  // ---- Scenes -----------------------------------------------------------------------------

  // Build indexes of the game's scenes.
  static constexpr int HOME_SCENE = 0;
  static constexpr int MAP_SCENE = 1;
  static constexpr int PLAY_SCENE = 2;

  // Loads a scene at the end of this frame, or with the fader: fades out first and loads
  // DURATION later. An index the game has no scene for is logged and ignored, so a button never
  // leaves the screen empty.
  static void LoadScene(int sceneIndex, bool useScreenFader);
  // Loads at the end of this frame (the fader's last step).
  static void DoLoadScene(int sceneIndex);
  // Loads the active scene again.
  static void ReloadScene(bool useScreenFader);

  // ---- Links -------------------------------------------------------------------------------

  // Opens a web address with the desktop's link opener; false with a message when it cannot.
  // Set by the program when it runs in a window; unset, links are not opened.
  static inline std::function<bool(const std::string& url, std::string& error)> linkOpener;

  // Whether `url` is an http or https address that can be handed to the link opener as it is.
  static bool IsWebLink(const std::string& url);
  // Opens the game's store page (the store link of the settings) and remembers that the player
  // was sent there. A link that cannot be used or opened is logged; nothing else fails.
  static void RateGame();

  // ---- Time and timed actions -------------------------------------------------------------

  // Seconds from 1970-01-01 00:00:00 to the local date and time: the base of every stored time.
  static double GetCurrentTime();
  // Replaces the clock behind GetCurrentTime (tests); an empty function restores the real one.
  static void SetClockForTest(std::function<double()> clock);

  static void SetActionTime(const std::string& action);         // stamps `action` with the time now
  static double GetActionTime(const std::string& action);       // 0 when never stamped
  static double GetActionDeltaTime(const std::string& action);  // seconds since, 0 if never
  // Whether `time` whole seconds have passed since `action` was stamped. An action never
  // stamped is available when `availableFirstTime`; otherwise its clock starts now.
  static bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime);

  // ---- Random choice, geometry and objects --------------------------------------------------

  // A weighted random index: index i is drawn with chance probs[i] / sum, so a weight of 0 is
  // never drawn. A draw at the very top of the range gives the last index of positive weight;
  // an empty list gives -1.
  static int ChooseRandomWithProbs(std::span<const float> probs);
  // The same choice for a given uniform value `unit` in [0, 1].
  static int ChooseWithProbs(std::span<const float> probs, float unit);
  // A uniformly drawn element; `arr` must not be empty.
  template <class Container>
  static auto& GetRandom(Container& arr) {
    assert(!std::empty(arr) && "no element to choose from");
    return arr[Random::Range(0, static_cast<int>(std::size(arr)))];
  }
  // The midpoint of begin and end pushed `delta` to the left of the direction begin -> end in
  // the x-y plane (not pushed when begin and end meet); z is the plain midpoint.
  static Vec3 GetMiddlePoint(const Vec3& begin, const Vec3& end, float delta);
  // Whether the pointer is over an on-screen control, so a press meant for a button does not
  // also fire the cannon.
  static bool IsPointerOverUIObject();
  // The direct children of `parent`, in order; none for no parent.
  static std::vector<GameObject*> GetChildren(const GameObject* parent);
};
