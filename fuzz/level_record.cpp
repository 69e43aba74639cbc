// Level records as --level-file reads them: any bytes give a record or one message naming the
// file.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "chain/LevelLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("Level_1.json");
  file.Write(data, size);
  const LevelLoadResult result = LoadLevelFile(file.Path());
  if (!result.Ok()) {
    file.ExpectNamedIn(result.error);
  }
  return 0;
}
