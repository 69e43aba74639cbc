/*
 * Fills one table of function pointers and hands out its address, which stays valid while the
 * module is loaded. Audio from openAudio goes back through closeAudio, which deletes it.
 */
#include "platform/WindowModule.h"

#include "platform/DataDir.h"
#include "platform/LinkOpener.h"
#include "platform/Offscreen.h"
#include "platform/SdlAudio.h"

namespace {

int RunWindowedGame(World& world, ImageStore& images, const RunOptions& options) {
  return RunWindowed(world, images, options);
}

bool RenderScreenshot(World& world, ImageStore& images, int width, int height,
                      const std::string& path, std::string* error) {
  return RenderToPng(world, images, width, height, path, error);
}

SdlAudio* OpenAudio(AudioMixer& mixer) {
  return new SdlAudio(mixer);
}

void CloseAudio(SdlAudio* audio) {
  delete audio;
}

// The initialisers are positional, so they must keep the order of WindowModule's fields.
constexpr WindowModule MODULE{ORB_VERSION, sizeof(WindowModule), RunWindowedGame, RenderScreenshot,
                              OpenAudio,   CloseAudio,           OpenWebLink,     DefaultDataDir};

}  // namespace

extern "C" const WindowModule* orb_window_module() {
  return &MODULE;
}
