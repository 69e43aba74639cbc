// The store catalogue: any bytes give a catalogue or one warning naming the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/StoreCatalogue.h"

namespace {

// Holds the text of each log message at a level other than Info since the last clear. It is global
// because the sink is installed once and outlives the initializer.
std::vector<std::string> warnings;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetSink([](Log::Level level, std::string_view message) {
    if (level != Log::Level::Info) {
      warnings.emplace_back(message);
    }
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzFile file("store.json");
  file.Write(data, size);
  // The sink appends across inputs, so without this the count below would include earlier inputs'
  // warnings.
  warnings.clear();
  const StoreCatalogue* catalogue = StoreCatalogue::LoadFrom(file.Path());
  // Passing this with a null catalogue also guarantees that warnings[0] exists below.
  if (catalogue ? !warnings.empty() : warnings.size() != 1) {
    std::fprintf(stderr, "expected %s, got %zu warnings\n",
                 catalogue ? "no warning" : "one warning", warnings.size());
    std::abort();
  }
  if (!catalogue) {
    file.ExpectNamedIn(warnings[0]);
  }
  return 0;
}
