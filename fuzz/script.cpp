// Timed-input scripts as --script reads them: any bytes give a script or one message naming the
// file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("input.script");
  file.Write(data, size);
  Script script;
  std::string error;
  if (!Script::Load(file.Path().string(), script, error)) {
    file.ExpectNamedIn(error);
  }
  return 0;
}
