// What a frame costs while the scenes change with the screen fader: home, the level map, level 1
// and the map again, round and round, each change fading out, loading the next scene and fading
// in. Every iteration is
// one frame (the logic step and the drawing, without the present); `worst_ms` is the slowest
// frame, which the 16.7 ms of a 60 Hz frame must cover, `frames_over_16_7ms` counts the frames
// that miss it, and `first_visits_worst_ms` is the slowest frame of each scene's first visit
// (nothing of it drawn before). With SCENE_FLOW_FRAMES=FILE every frame is written to FILE as a
// CSV row, to see which frames are slow.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>

#include "engine/ImageStore.h"
#include "engine/World.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "shell/CUtils.h"
#include "shell/LevelController.h"
#include "shell/ScreenFader.h"

namespace {

// A frame at 60 Hz.
constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

// The scenes visited in turn after home: the way a player goes to a level and back.
constexpr int ROUTE[] = {MAP_SCENE, PLAY_SCENE, MAP_SCENE, HOME_SCENE};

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
  double worstMs = 0, firstVisitsWorstMs = 0;
  int slowFrames = 0;
  const char* framesPath = std::getenv("SCENE_FLOW_FRAMES");
  // Both sizes go to the one file.
  std::FILE* frames = framesPath ? std::fopen(framesPath, "a") : nullptr;
  if (frames && std::ftell(frames) == 0) {
    std::fputs("frame,size,scene,visit,frame_of_visit,fade,ms\n", frames);
  }
  {
    ImageStore images;
    SdlCanvas canvas(renderer, images, surface);
    Renderer drawer;
    drawer.Draw(world, canvas, width, height);  // paints the art once
    std::set<int> visited{world.ActiveScene()};
    int frame = 0, visit = 0, frameOfVisit = 0, scene = world.ActiveScene();
    bool firstVisit = true;
    std::size_t leg = 0;
    LevelController::SetCurrentLevel(1);
    for (auto _ : state) {
      const ScreenFader* fader = ScreenFader::instance.Get();
      if (fader && fader->image && !fader->image->ActiveSelf()) {
        CUtils::LoadScene(ROUTE[leg++ % std::size(ROUTE)], true);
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
      if (world.ActiveScene() != scene) {
        scene = world.ActiveScene();
        firstVisit = visited.insert(scene).second;
        ++visit;
        frameOfVisit = 0;
      }
      if (firstVisit) {
        firstVisitsWorstMs = std::max(firstVisitsWorstMs, ms);
      }
      if (frames) {
        const auto* look = fader && fader->image && fader->image->ActiveSelf()
                               ? fader->image->GetComponent<ScreenFaderLook>()
                               : nullptr;
        std::fprintf(frames, "%d,%dx%d,%d,%d,%d,%.2f,%.3f\n", frame, width, height, scene, visit,
                     frameOfVisit, look ? look->Opacity() : 0.0f, ms);
      }
      ++frame;
      ++frameOfVisit;
    }
  }
  if (frames) {
    std::fclose(frames);
  }
  state.counters["first_visits_worst_ms"] = firstVisitsWorstMs;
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
