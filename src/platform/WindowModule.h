#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/SdlApp.h"

class AudioMixer;
class ImageStore;
class SdlAudio;
class World;

// What the program reaches of this layer. The layer is built as a module of its own that the
// program loads only for a run that opens a window or draws a screenshot, so a headless run
// never loads SDL and the libraries below it. Program and module must come from one build: the
// loader refuses a module of another version or table.
struct WindowModule {
  const char* version;  // ORB_VERSION of the build
  std::size_t size;     // sizeof(WindowModule) in that build
  int (*runWindowed)(World& world, ImageStore& images, const RunOptions& options);
  bool (*renderToPng)(World& world, ImageStore& images, int width, int height,
                      const std::string& path, std::string* error);
  SdlAudio* (*openAudio)(AudioMixer& mixer);
  void (*closeAudio)(SdlAudio* audio);
  bool (*openWebLink)(const std::string& url, std::string& error);
  std::filesystem::path (*defaultDataDir)();
};

// The module's one entry point, looked up by this name.
inline constexpr const char* WINDOW_MODULE_ENTRY = "orb_window_module";
// The file the module is built as.
inline constexpr const char* WINDOW_MODULE_FILE = "orbchain-window.so";

extern "C" const WindowModule* orb_window_module();
