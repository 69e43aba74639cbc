#include "platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;
using ConfigHandle = std::unique_ptr<FcConfig, ConfigDeleter>;

}  // namespace

std::string FindFontFile(const std::string& pattern) {
  // A configuration of our own, read now, so the answer follows the system's fonts and the
  // FONTCONFIG_FILE of this moment rather than whatever another library loaded earlier.
  const ConfigHandle config(FcInitLoadConfigAndFonts());
  const PatternHandle wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
  if (!config || !wanted) {
    return {};
  }
  FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const PatternHandle match(FcFontMatch(config.get(), wanted.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
    return {};
  }
  return reinterpret_cast<const char*>(file);
}
