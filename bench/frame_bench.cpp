// What a frame of play costs with SDL's software renderer, the window's default: the heaviest
// shipped level, driven by a recorded input script (bench/data/frame_script.txt), at the
// default window size and at full HD. Every iteration is one frame: the logic step, then the
// drawing without the present, timed in the thread's processor time so that other work on a
// shared machine does not count. The counters give the median, 99th percentile and slowest
// drawing time after start-up (the first frames paint the art and the board).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/Script.h"
#include "engine/ImageStore.h"
#include "engine/World.h"
#include "platform/Renderer.h"
#include "platform/RunStats.h"
#include "platform/SdlCanvas.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "shell/GameSettings.h"

namespace {

// The level whose frames cost the most at both sizes.
constexpr int HEAVIEST_LEVEL = 10;
constexpr const char* SCRIPT = ORB_BENCH_DATA_DIR "/frame_script.txt";
// Frames that paint the art and the board, left out of the figures.
constexpr std::size_t START_UP_FRAMES = 10;

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void PlayFrames(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  std::string error;
  Script script;
  if (!GameSettings::LoadFrom(ORB_CONTENT_DIR "/settings.json", error) ||
      !Script::Load(SCRIPT, script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  World world(1);
  world.screenWidth = width;
  world.screenHeight = height;
  RegisterGameTemplates(world.templates());
  RegisterScenes(world.scenes());
  RegisterServiceTemplate(world.templates());
  world.Instantiate(SERVICES);
  PlayLaunch launch;
  launch.level = HEAVIEST_LEVEL;
  if (!LaunchPlayScene(world, launch, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  RunStats frames;
  {
    ImageStore images;
    // Told its surface, as a window's canvas finds the window's.
    SdlCanvas canvas(renderer, images, surface);
    Renderer drawer;
    for (auto _ : state) {
      for (const ScriptAction& action : script.TakeDue(world.FrameCount() + 1)) {
        QueueInput(world, action, error);
      }
      world.Step();
      const double start = ThreadMs();
      drawer.Draw(world, canvas, width, height);
      SDL_RenderFlush(renderer);
      frames.frameMs.push_back(ThreadMs() - start);
    }
  }
  frames.frameMs.erase(
      frames.frameMs.begin(),
      frames.frameMs.begin() + std::ptrdiff_t(std::min(START_UP_FRAMES, frames.frameMs.size())));
  state.counters["median_ms"] = frames.PercentileMs(50);
  state.counters["p99_ms"] = frames.PercentileMs(99);
  state.counters["max_ms"] = frames.PercentileMs(100);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

BENCHMARK(PlayFrames)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(3600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
