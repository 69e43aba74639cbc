// What a frame costs while the scenes change with the screen fader: home and the level map
// alternate, each change fading out, loading the next scene and fading in. Every iteration is
// one frame (the logic step and the drawing, without the present); `worst_ms` is the slowest
// frame, which the 16.7 ms of a 60 Hz frame must cover, and `frames_over_16_7ms` counts the
// frames that miss it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/ImageStore.h"
#include "engine/World.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "shell/CUtils.h"
#include "shell/ScreenFader.h"

namespace {

// A frame at 60 Hz.
constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

void FadedSceneChanges(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  World world;
  world.screenWidth = width;
  world.screenHeight = height;
  RegisterGameTemplates(world.templates());
  RegisterScenes(world.scenes());
  world.Instantiate(SERVICES);
  world.LoadSceneNow(HOME_SCENE);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  double worstMs = 0;
  int slowFrames = 0;
  {
    ImageStore images;
    SdlCanvas canvas(renderer, images, surface);
    Renderer drawer;
    drawer.Draw(world, canvas, width, height);  // paints the art once
    for (auto _ : state) {
      const ScreenFader* fader = ScreenFader::instance.Get();
      if (fader && fader->image && !fader->image->ActiveSelf()) {
        const bool home = world.ActiveScene() == HOME_SCENE;
        CUtils::LoadScene(home ? MAP_SCENE : HOME_SCENE, true);
      }
      const auto start = std::chrono::steady_clock::now();
      world.Step();
      drawer.Draw(world, canvas, width, height);
      SDL_RenderFlush(renderer);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      worstMs = std::max(worstMs, ms);
      if (ms > FRAME_BUDGET_MS) {
        ++slowFrames;
      }
    }
  }
  state.counters["worst_ms"] = worstMs;
  state.counters["frames_over_16_7ms"] = slowFrames;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

BENCHMARK(FadedSceneChanges)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
