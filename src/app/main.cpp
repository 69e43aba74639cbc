#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orbchain: %s\n", parsed.error.c_str());
    return 2;
  }
  try {
    return RunGame(parsed.options);
  } catch (const std::exception& e) {
    // Anything that could not be recovered from ends here, with its reason.
    std::fprintf(stderr, "orbchain: fatal: %s\n", e.what());
    return 1;
  }
}
