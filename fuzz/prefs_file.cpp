// Save files as the game opens them at start-up: any bytes open as a store (a broken file set
// aside), every value reads through every typed accessor, and a store that opened saves and
// reopens with the same values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"

namespace {

// What a key holds, in a form that compares equal across a save and a reopen.
struct Held {
  PrefStore::Kind kind;
  std::int32_t number;
  float real;
  std::string text;

  bool operator==(const Held& other) const {
    const bool sameReal = real == other.real || (std::isnan(real) && std::isnan(other.real));
    return kind == other.kind && number == other.number && sameReal && text == other.text;
  }
};

std::map<std::string, Held> Contents() {
  const PrefStore& store = PrefStore::Instance();
  std::map<std::string, Held> contents;
  for (const std::string& key : store.Keys()) {
    contents[key] = {*store.KindOf(key), store.GetInt(key), store.GetFloat(key),
                     store.GetString(key)};
  }
  return contents;
}

void ReadEveryForm(const std::string& key) {
  CPlayerPrefs::GetInt(key);
  CPlayerPrefs::GetBool(key);
  CPlayerPrefs::GetString(key);
  CPlayerPrefs::GetLong(key);
  CPlayerPrefs::GetFloat(key);
  CPlayerPrefs::GetDouble(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("prefs.json");
  PrefStore& store = PrefStore::Instance();
  file.Write(data, size);
  if (store.Open(file.Path())) {
    const auto opened = Contents();
    for (const auto& entry : opened) {
      ReadEveryForm(entry.first);
    }
    // Force a write even when nothing changed, then read the file back.
    store.SetInt("fuzz_saved", 1);
    store.DeleteKey("fuzz_saved");
    if (!store.Save() || !store.Open(file.Path()) || Contents() != opened) {
      std::fprintf(stderr, "a saved store did not reopen with the values it held\n");
      std::abort();
    }
  }
  // Each input starts clean: no files set aside, no cached ciphers or warnings of old keys.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(file.Dir(), ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  CPlayerPrefs::DeleteAll();
  CPlayerPrefs::ClearCipherCache();
  return 0;
}
