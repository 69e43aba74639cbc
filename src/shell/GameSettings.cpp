/*
 * Reads the settings JSON into one process-wide value, checking the prefs and ads fields on the
 * way. Read takes a file through text, JSON and the section parsers; a parser reports a bad field
 * by throwing FieldError, which Read turns into an error string with the file name in front. Prefs
 * are required, the store link is optional, and a bad ads section only turns advertising off. Get
 * loads on first use and throws on failure, while LoadFrom swaps in another file and reports
 * failure by its result.
 */
#include "shell/GameSettings.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/ContentFolder.h"
#include "engine/ContentRead.h"
#include "engine/Log.h"

using nlohmann::json;

namespace {

// The settings are a few lines; this is far more.
constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

// Empty until a load succeeds; Get and LoadFrom share it.
std::optional<GameSettings>& Current() {
  static std::optional<GameSettings> settings;
  return settings;
}

// Thrown with a message relative to the file; the loader adds the file name.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The result refers into `section`, so it is good only while the parsed document lives. The
// contains test comes first because the JSON library's const operator[] must not be given an
// absent key.
const json& Field(const json& section, const char* sectionName, const char* name) {
  if (!section.contains(name)) {
    throw FieldError(std::string(sectionName) + "." + name + ": missing");
  }
  return section[name];
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

GameSettings::Prefs ParsePrefs(const json& root) {
  if (!root.contains("prefs") || !root["prefs"].is_object()) {
    throw FieldError("prefs: missing section");
  }
  const json& section = root["prefs"];
  GameSettings::Prefs prefs;

  const json& salt = Field(section, "prefs", "salt");
  // The parser stores non-negative numbers as unsigned, so they are compared as such: 2147483648
  // is refused, and a value beyond the signed 64-bit range cannot wrap round to a negative that
  // passes. Negative ones take the second branch, down to -2147483648. A number written as 5.0 is
  // neither and is refused.
  const bool fits = salt.is_number_unsigned()
                        ? salt.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                        : salt.is_number_integer() && salt.get<std::int64_t>() >= INT32_MIN &&
                              salt.get<std::int64_t>() <= INT32_MAX;
  if (!fits) {
    throw FieldError("prefs.salt: expected a 32-bit integer, got " + Excerpt(salt));
  }
  prefs.salt = static_cast<std::int32_t>(salt.get<std::int64_t>());

  const json& derivation = Field(section, "prefs", "derivationSalt");
  const std::string hex = derivation.is_string() ? derivation.get<std::string>() : "";
  // A text of the wrong length, or the empty one used for a value that is not text, fails here, so
  // the loop never indexes past its end.
  bool valid = hex.size() == prefs.derivationSalt.size() * 2;
  for (std::size_t i = 0; valid && i < prefs.derivationSalt.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    valid = high >= 0 && low >= 0;
    // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167. A bad digit leaves a meaningless
    // byte, but the loop stops and the throw below discards it.
    prefs.derivationSalt[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  if (!valid) {
    throw FieldError("prefs.derivationSalt: expected 26 hexadecimal digits (13 bytes), got " +
                     Excerpt(derivation));
  }
  return prefs;
}

// Kept as written (a value that is not text in its JSON form), so the one place that opens it
// can refuse it with a message that shows what was there.
GameSettings::Store ParseStore(const json& root) {
  GameSettings::Store store;
  if (root.contains("store") && root["store"].is_object() && root["store"].contains("link")) {
    const json& link = root["store"]["link"];
    store.link = link.is_string() ? link.get<std::string>() : Excerpt(link);
  }
  return store;
}

// Longer than any network takes, and short enough that a slip of the pen cannot stall ads for
// the whole run.
constexpr double MAX_LOAD_SECONDS = 60;

double AdsNumber(const json& section, const char* name, double low, double high) {
  const json& value = Field(section, "ads", name);
  // The type is tested first, since reading a non-number as double would throw the library's own
  // exception, which the FieldError handlers do not catch. Both bounds are allowed values.
  if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
    throw FieldError(std::string("ads.") + name + ": expected a number from " + Excerpt(json(low)) +
                     " to " + Excerpt(json(high)) + ", got " + Excerpt(value));
  }
  return value.get<double>();
}

std::string AdsUnit(const json& section, const char* name) {
  const json& value = Field(section, "ads", name);
  if (!value.is_string() || value.get<std::string>().empty()) {
    throw FieldError(std::string("ads.") + name + ": expected an ad unit name, got " +
                     Excerpt(value));
  }
  return value.get<std::string>();
}

GameSettings::Ads ParseAdsSection(const json& root) {
  if (!root.contains("ads") || !root["ads"].is_object()) {
    throw FieldError("ads: missing section");
  }
  const json& section = root["ads"];
  GameSettings::Ads ads;
  ads.loadSeconds = float(AdsNumber(section, "loadSeconds", 0, MAX_LOAD_SECONDS));
  ads.fillRate = AdsNumber(section, "fillRate", 0, 1);
  const json& fail = Field(section, "ads", "failEveryLoad");
  if (!fail.is_boolean()) {
    throw FieldError("ads.failEveryLoad: expected true or false, got " + Excerpt(fail));
  }
  ads.failEveryLoad = fail.get<bool>();
  ads.bannerUnit = AdsUnit(section, "bannerUnit");
  ads.interstitialUnit = AdsUnit(section, "interstitialUnit");
  ads.rewardedUnit = AdsUnit(section, "rewardedUnit");
  // Set last, so only a section whose fields all passed turns advertising on.
  ads.enabled = true;
  return ads;
}

// Advertising is not worth stopping the game for: a broken section is one warning and no ads.
GameSettings::Ads ParseAds(const json& root, const std::filesystem::path& file) {
  try {
    return ParseAdsSection(root);
  } catch (const FieldError& e) {
    Log::Warn(file.string() + ": " + e.what() + "; advertising is off");
  }
  return {};
}

std::optional<GameSettings> Read(const std::filesystem::path& file, std::string& error) {
  const FileText read = ReadFileText(file, MAX_FILE_BYTES);
  if (!read.Ok()) {
    error = file.string() + ": cannot read the settings file: " + read.problem;
    return std::nullopt;
  }
  const JsonDocument document = ParseJsonText(read.text);
  if (!document.Ok()) {
    error = file.string() + ": " + document.problem;
    return std::nullopt;
  }
  try {
    if (!document.value.is_object()) {
      throw FieldError("expected a JSON object");
    }
    GameSettings settings;
    settings.prefs = ParsePrefs(document.value);
    settings.store = ParseStore(document.value);
    settings.ads = ParseAds(document.value, file);
    return settings;
  } catch (const FieldError& e) {
    error = file.string() + ": " + e.what();
  }
  return std::nullopt;
}

}  // namespace

const GameSettings& GameSettings::Get() {
  if (!Current()) {
    std::string error;
    // A failed read leaves this empty, so the next call tries the file again.
    Current() = Read(ContentFolder() / "settings.json", error);
    if (!Current()) {
      throw std::runtime_error(error);
    }
  }
  return *Current();
}

bool GameSettings::LoadFrom(const std::filesystem::path& file, std::string& error) {
  auto settings = Read(file, error);
  if (!settings) {
    return false;
  }
  // Settings already loaded are overwritten in place, so references from an earlier Get stay valid
  // and show the new values.
  Current() = std::move(settings);
  return true;
}
