/*
 * Reads and writes the balance through CPlayerPrefs. Credits and debits store the new value before
 * raising events, so listeners read the updated balance; a direct SetBalance raises none.
 */
#include "shell/CurrencyController.h"

#include <cstdint>

#include "shell/CPlayerPrefs.h"
#include "shell/SaturatingAdd.h"

int CurrencyController::GetBalance() {
  return CPlayerPrefs::GetInt(CURRENCY, DEFAULT_CURRENCY);
}

void CurrencyController::SetBalance(int value) {
  CPlayerPrefs::SetInt(CURRENCY, value);
  CPlayerPrefs::Save();
}

void CurrencyController::CreditBalance(int value) {
  SetBalance(SaturatingAdd(GetBalance(), value));
  onBalanceChanged.Invoke();
  onBallanceIncreased.Invoke(value);
}

bool CurrencyController::DebitBalance(int value) {
  const int balance = GetBalance();
  if (balance < value) {
    return false;
  }
  // Widened before negating, because the negative of the lowest int does not fit in an int.
  SetBalance(SaturatingAdd(balance, -std::int64_t(value)));
  onBalanceChanged.Invoke();
  return true;
}
