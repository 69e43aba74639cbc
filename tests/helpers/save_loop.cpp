// A game that only saves, for the kill test: round after round it writes the round number into
// one key of each saved form and saves through the game's own calls, then reports the round on
// standard output once the save has returned.
//   orb_save_loop DATA_DIR FIRST_ROUND

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CurrencyController.h"
#include "support/SavedValues.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orb_save_loop DATA_DIR FIRST_ROUND\n");
    return 2;
  }
  if (!PrefStore::Instance().Open(std::filesystem::path(argv[1]) / "prefs.json")) {
    return 1;
  }
  for (int round = std::stoi(argv[2]);; ++round) {
    for (const SavedValues::Key& key : SavedValues::ROUND_KEYS) {
      if (std::string(key.name) != CurrencyController::CURRENCY) {
        SavedValues::Write(key, round);
      }
    }
    CurrencyController::SetBalance(round);
    // The balance call saved already; this only confirms nothing is left unwritten.
    if (!CPlayerPrefs::Save()) {
      return 1;
    }
    // One write per line: a pipe never splits it, so the test reads whole rounds only.
    const std::string line = std::to_string(round) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
