#include "app/Game.h"

#include <cstdio>

#include "app/Script.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

int RunHeadless(World& world, const Options& options, Script& script) {
  const std::int64_t limit = options.frames.value_or(36000);
  for (std::int64_t frame = 1; frame <= limit; ++frame) {
    for (const ScriptAction& action : script.TakeDue(frame)) {
      QueueInput(world, action);
    }
    world.Step();
  }
  return 0;
}

}  // namespace

int RunGame(const Options& options) {
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("orbchain %s\n", ORB_VERSION);
    return 0;
  }
  Script script;
  if (!options.script.empty()) {
    std::string error;
    if (!Script::Load(options.script, script, error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 2;
    }
  }
  World world(options.seed);
  world.screenWidth = options.width;
  world.screenHeight = options.height;
  if (options.headless) {
    return RunHeadless(world, options, script);
  }
  std::fprintf(stderr, "orbchain: the window is not available in this build yet\n");
  return 1;
}
