// Path-set files as level records name them: any bytes give a path set or one message naming
// the file.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "chain/PathSetFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("PathSet1.json");
  file.Write(data, size);
  const PathSetLoadResult result = LoadPathSetFile(file.Path());
  if (!result.Ok()) {
    file.ExpectNamedIn(result.error);
  }
  return 0;
}
