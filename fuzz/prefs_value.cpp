// Decoding of stored values: a stored text the game never wrote reads through every typed
// accessor without harm, and whatever the game stores reads back as it was.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"

namespace {

void Expect(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
  }
}

// Checked by the JSON library's own UTF-8 validation, independent of the store's converter.
bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

template <class T>
T FromBytes(const std::string& bytes) {
  T value{};
  std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  PrefStore::Instance().SetString("stored", bytes);
  CPlayerPrefs::GetInt("stored");
  CPlayerPrefs::GetBool("stored");
  CPlayerPrefs::GetString("stored");
  CPlayerPrefs::GetLong("stored");
  CPlayerPrefs::GetFloat("stored");
  CPlayerPrefs::GetDouble("stored");

  // Text: exact when it is UTF-8; otherwise malformed bytes become U+FFFD, and that text is
  // then stable.
  CPlayerPrefs::SetString("text", bytes);
  const std::string back = CPlayerPrefs::GetString("text");
  if (IsUtf8(bytes)) {
    Expect(back == bytes, "UTF-8 text did not read back as stored");
  } else {
    Expect(IsUtf8(back), "malformed text read back as malformed UTF-8");
    CPlayerPrefs::SetString("text", back);
    Expect(CPlayerPrefs::GetString("text") == back, "repaired text changed on a second save");
  }
  CPlayerPrefs::GetInt("text");
  CPlayerPrefs::GetFloat("text");

  // Numbers built from the input's first bytes read back exactly.
  const auto integer = FromBytes<std::int32_t>(bytes);
  CPlayerPrefs::SetInt("int", integer);
  Expect(CPlayerPrefs::GetInt("int") == integer, "an int did not read back");
  const auto wide = FromBytes<std::int64_t>(bytes);
  CPlayerPrefs::SetLong("long", wide);
  Expect(CPlayerPrefs::GetLong("long") == wide, "a long did not read back");
  const auto real = FromBytes<float>(bytes);
  CPlayerPrefs::SetFloat("float", real);
  const float realBack = CPlayerPrefs::GetFloat("float", 1);
  Expect(realBack == real || (std::isnan(real) && std::isnan(realBack)),
         "a float did not read back");
  const auto precise = FromBytes<double>(bytes);
  CPlayerPrefs::SetDouble("double", precise);
  const double preciseBack = CPlayerPrefs::GetDouble("double", 1);
  Expect(preciseBack == precise || (std::isnan(precise) && std::isnan(preciseBack)),
         "a double did not read back");
  return 0;
}
