#include <cstdio>
#include <exception>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Images' pixels of 128 KiB and more get pages of their own, given back when freed. Left to
  // itself, glibc raises this limit to the size of the largest block freed (a board's 8 MB), and
  // the copies and strings made after it then fill the heap where freed pages stay counted.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The threads that paint art and synthesize sound while the window opens would each get a
  // heap of their own, which keeps its freed pages; two heaps serve them as fast.
  mallopt(M_ARENA_MAX, 2);
#endif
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
