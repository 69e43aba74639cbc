#pragma once

#include "engine/Event.h"

namespace Corvane {

// Stored booster stocks and attempt counts, the rating prompt's time, and ball-kind tests.
class Utils {
 public:
  // Raised with the booster id after every change through ChangeBoosterNumber.
  static inline Event<int> onBoosterNumberChanged;

  // Booster ids: Rain 0, Bomb 1, MultiColor 2, Color 3, Backward 4. Every stock starts at 2.
  static int GetBoosterNumber(int boosterID);
  static void SetBoosterNumber(int boosterID, int number);
  static void ChangeBoosterNumber(int boosterID, int value);

  static void IncreaseNumAttempts(int level);
  static int GetNumAttempts(int level);

  // When the player last declined to rate the game (0 when never).
  static void SetAskRateTime();
  static double GetAskRateTime();

  // Ball kinds by value, as the chain layer numbers them: Sphere1..Sphere5 are 0..4,
  // MultiColor 6, Bomb 7, Color 10, Hidden 11.
  static bool IsNormalBall(int sphereType);   // one of the five colours
  static bool IsSpecialBall(int sphereType);  // MultiColor, Bomb, Color or Hidden
};

}  // namespace Corvane
