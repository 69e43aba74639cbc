#include "app/WindowLoader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/WindowModule.h"

namespace {

struct Loaded {
  const WindowModule* module = nullptr;
  std::string error;
};

Loaded Load() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  Loaded loaded;
  if (ec || program.empty()) {
    // Never a folder relative to wherever the game was started from.
    loaded.error = "cannot find the window module: the program's own folder is unknown";
    return loaded;
  }
  const std::filesystem::path folder = program.parent_path();
  // A build keeps the module beside the program; an installed game in its library folder.
  const std::vector<std::filesystem::path> candidates = {
      folder / WINDOW_MODULE_FILE, folder / ORB_WINDOW_MODULE_DIR / WINDOW_MODULE_FILE};
  for (const std::filesystem::path& file : candidates) {
    if (!std::filesystem::exists(file, ec)) {
      continue;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      loaded.error = std::string("cannot load ") + file.string() + ": " + dlerror();
      return loaded;
    }
    using Entry = const WindowModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, WINDOW_MODULE_ENTRY));
    const WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->size != sizeof(WindowModule) ||
        std::strcmp(module->version, ORB_VERSION) != 0) {
      dlclose(handle);
      loaded.error = file.string() + " belongs to another build of the game";
      return loaded;
    }
    // Kept loaded for the rest of the process: its code runs until the program ends.
    loaded.module = module;
    return loaded;
  }
  loaded.error = std::string("the window module ") + WINDOW_MODULE_FILE +
                 " is missing (looked in " + candidates[0].parent_path().string() + " and " +
                 candidates[1].parent_path().lexically_normal().string() + ")";
  return loaded;
}

}  // namespace

const WindowModule* LoadWindowModule(std::string& error) {
  static const Loaded loaded = Load();
  error = loaded.error;
  return loaded.module;
}
