// What a frame of play costs with SDL's software renderer, the window's default: the heaviest
// shipped level, driven by a recorded input script (bench/data/frame_script.txt), at the
// default window size and at full HD, the full HD frames also drawn on one thread alone.
// Every iteration is one frame: the logic step, then the drawing without the present. The
// counters give the median, 99th percentile and slowest drawing time after start-up (the
// first frames paint the art and the board): by the clock (the drawing may share the work
// among threads), and as `cpu_` the processor time of all threads, which other work on a
// shared machine does not change. With FRAME_BENCH_FRAMES=FILE every frame is written to FILE
// as a CSV row, to see which frames are slow.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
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
// Frames that paint the art and the board, left out of the figures, as `--stats` leaves them
// out of its slowest frame after start-up.
constexpr std::size_t START_UP_FRAMES = RunStats::START_UP_FRAMES;

double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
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
  RunStats frames, work;
  const char* framesPath = std::getenv("FRAME_BENCH_FRAMES");
  // Every size goes to the one file.
  std::FILE* perFrame = framesPath ? std::fopen(framesPath, "a") : nullptr;
  if (perFrame && std::ftell(perFrame) == 0) {
    std::fputs("frame,size,threads,ms,cpu_ms\n", perFrame);
  }
  {
    ImageStore images;
    // Told its surface, as a window's canvas finds the window's.
    SdlCanvas canvas(renderer, images, surface);
    canvas.SetDrawingThreads(int(state.range(2)));
    Renderer drawer;
    for (auto _ : state) {
      for (const ScriptAction& action : script.TakeDue(world.FrameCount() + 1)) {
        QueueInput(world, action, error);
      }
      world.Step();
      const double start = ClockMs(CLOCK_MONOTONIC);
      const double startWork = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
      drawer.Draw(world, canvas, width, height);
      SDL_RenderFlush(renderer);
      frames.frameMs.push_back(ClockMs(CLOCK_MONOTONIC) - start);
      work.frameMs.push_back(ClockMs(CLOCK_PROCESS_CPUTIME_ID) - startWork);
      if (perFrame) {
        std::fprintf(perFrame, "%lld,%dx%d,%d,%.3f,%.3f\n",
                     static_cast<long long>(world.FrameCount()), width, height, int(state.range(2)),
                     frames.frameMs.back(), work.frameMs.back());
      }
    }
  }
  if (perFrame) {
    std::fclose(perFrame);
  }
  for (const auto& [stats, prefix] : {std::pair{&frames, ""}, std::pair{&work, "cpu_"}}) {
    std::vector<double>& ms = stats->frameMs;
    ms.erase(ms.begin(), ms.begin() + std::ptrdiff_t(std::min(START_UP_FRAMES, ms.size())));
    state.counters[std::string(prefix) + "median_ms"] = stats->PercentileMs(50);
    state.counters[std::string(prefix) + "p99_ms"] = stats->PercentileMs(99);
    state.counters[std::string(prefix) + "max_ms"] = stats->PercentileMs(100);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// Width, height and the threads that draw: as many as the canvas may use, and one.
BENCHMARK(PlayFrames)
    ->Args({540, 960, RetainedFrame::MAX_THREADS})
    ->Args({1080, 1920, RetainedFrame::MAX_THREADS})
    ->Args({1080, 1920, 1})
    ->Iterations(3600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
