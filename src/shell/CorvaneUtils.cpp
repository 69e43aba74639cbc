/*
 * Keeps booster stocks, attempt counts and the rating time as CPlayerPrefs entries. Keys are built
 * from the booster id or level, so a changed key format would lose touch with values already
 * stored. Only ChangeBoosterNumber raises the event; SetBoosterNumber writes silently.
 */
#include "shell/CorvaneUtils.h"

#include <string>

#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/SaturatingAdd.h"

namespace Corvane {
namespace {

constexpr int DEFAULT_BOOSTER_NUMBER = 2;
constexpr const char* ASK_RATE_TIME = "ask_rate_time";

// Booster 3 is stored under "booster_3_number".
std::string BoosterKey(int boosterID) {
  return "booster_" + std::to_string(boosterID) + "_number";
}

std::string AttemptsKey(int level) {
  return "num_attempt_level_" + std::to_string(level);
}

}  // namespace

int Utils::GetBoosterNumber(int boosterID) {
  return CPlayerPrefs::GetInt(BoosterKey(boosterID), DEFAULT_BOOSTER_NUMBER);
}

void Utils::SetBoosterNumber(int boosterID, int number) {
  CPlayerPrefs::SetInt(BoosterKey(boosterID), number);
}

void Utils::ChangeBoosterNumber(int boosterID, int value) {
  // The new stock is stored before the event is raised, so a listener that reads it back gets the
  // changed number.
  SetBoosterNumber(boosterID, SaturatingAdd(GetBoosterNumber(boosterID), value));
  onBoosterNumberChanged.Invoke(boosterID);
}

void Utils::IncreaseNumAttempts(int level) {
  CPlayerPrefs::SetInt(AttemptsKey(level), SaturatingAdd(GetNumAttempts(level), 1));
}

int Utils::GetNumAttempts(int level) {
  return CPlayerPrefs::GetInt(AttemptsKey(level));
}

void Utils::SetAskRateTime() {
  CPlayerPrefs::SetDouble(ASK_RATE_TIME, CUtils::GetCurrentTime());
}

double Utils::GetAskRateTime() {
  return CPlayerPrefs::GetDouble(ASK_RATE_TIME);
}

// The two kind tests do not cover every value: 5, for example, is neither normal nor special.
bool Utils::IsNormalBall(int sphereType) {
  return sphereType >= 0 && sphereType <= 4;
}

bool Utils::IsSpecialBall(int sphereType) {
  constexpr int MULTI_COLOR = 6, BOMB = 7, COLOR = 10, HIDDEN = 11;
  return sphereType == MULTI_COLOR || sphereType == BOMB || sphereType == COLOR ||
         sphereType == HIDDEN;
}

}  // namespace Corvane
