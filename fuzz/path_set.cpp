// Path-set files as level records name them: any bytes give a path set with finite points (a
// ball placed at infinity would never be seen or matched) or one message naming the file.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    return 0;
  }
  const auto finite = [](const Vec3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
  };
  bool allFinite = finite(result.pathSet->position);
  for (const auto& path : result.pathSet->paths) {
    allFinite = allFinite && std::all_of(path.begin(), path.end(), finite);
  }
  if (!allFinite) {
    std::fprintf(stderr, "a loaded path set holds a point that is not finite\n");
    std::abort();
  }
  return 0;
}
