#pragma once

#include "engine/Event.h"
#include "shell/PrefKeys.h"

// The stored ruby balance. Every change is saved to disk at once, so a purchase or a spend is
// never lost to a crash.
class CurrencyController {
 public:
  static constexpr int DEFAULT_CURRENCY = 10;  // balance of a fresh install
  static constexpr const char* CURRENCY = PrefKeys::CURRENCY;

  static inline Event<> onBalanceChanged;        // after every credit and successful debit
  static inline Event<int> onBallanceIncreased;  // after every credit, with the amount

  static int GetBalance();
  static void SetBalance(int value);
  static void CreditBalance(int value);
  // False, with nothing changed and no event, when the balance is below `value`.
  static bool DebitBalance(int value);
};
