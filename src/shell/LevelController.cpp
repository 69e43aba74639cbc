/*
 * Keeps level progress as integers in the player preferences. Each getter supplies a default for a
 * key not yet written, so a new player starts on level 1 with level 1 unlocked.
 */
#include "shell/LevelController.h"

#include <algorithm>
#include <string>

#include "shell/CPlayerPrefs.h"
#include "shell/PrefKeys.h"

namespace {

constexpr const char* UNLOCKED_LEVEL = "unlocked_level";
constexpr const char* WON_A_LEVEL = "won_a_level";

// Level 12 is stored under "num_star_level_12".
std::string StarKey(int level) {
  return "num_star_level_" + std::to_string(level);
}

}  // namespace

int LevelController::GetCurrentLevel() {
  return CPlayerPrefs::GetInt(PrefKeys::CURRENT_LEVEL, 1);
}

void LevelController::SetCurrentLevel(int level) {
  CPlayerPrefs::SetInt(PrefKeys::CURRENT_LEVEL, level);
}

int LevelController::GetUnlockLevel() {
  return CPlayerPrefs::GetInt(UNLOCKED_LEVEL, 1);
}

void LevelController::SetUnlockLevel(int level) {
  CPlayerPrefs::SetInt(UNLOCKED_LEVEL, level);
}

int LevelController::GetNumStar(int level, int defaultStar) {
  return CPlayerPrefs::GetInt(StarKey(level), defaultStar);
}

// Reads the old result with default 0 so that a first result is stored: 2 stars followed by 1 stay
// 2, followed by 3 become 3.
void LevelController::SetNumStar(int level, int value) {
  CPlayerPrefs::SetInt(StarKey(level), std::max(GetNumStar(level, 0), value));
}

bool LevelController::HasWonALevel() {
  return CPlayerPrefs::GetInt(WON_A_LEVEL, 0) == 1;
}

void LevelController::SetWonALevel() {
  CPlayerPrefs::SetInt(WON_A_LEVEL, 1);
}
