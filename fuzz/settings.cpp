// The game's settings file: any bytes give settings or one message naming the file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "shell/GameSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("settings.json");
  file.Write(data, size);
  std::string error;
  if (!GameSettings::LoadFrom(file.Path(), error)) {
    file.ExpectNamedIn(error);
  }
  return 0;
}
