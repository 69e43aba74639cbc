// A frame that draws only what changed since the last one must leave every pixel as drawing
// the whole frame would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"
#include "scenes/GameScenes.h"
#include "support/PlayHarness.h"

namespace {

// A software renderer on a surface of its own, as the window's renderer draws.
struct Target {
  Target(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  bool Same(const Target& other) const {
    SDL_RenderFlush(renderer);
    SDL_RenderFlush(other.renderer);
    return std::memcmp(surface->pixels, other.surface->pixels,
                       std::size_t(surface->pitch) * std::size_t(surface->h)) == 0;
  }

  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// Draws `frames` frames of the world (`step` moves it on before each) into a canvas that
// draws only what changed and into one drawn whole every frame by SDL alone; they must match
// every frame. With `threads`, the first canvas is told its surface, as a window's canvas
// finds the window's, and draws on its pixels itself, large frames in bands on that many
// threads; without, it draws through SDL alone. Returns how many frames were drawn in parts.
int CompareFrames(World& world, ImageStore& images, int width, int height, int frames, int threads,
                  const std::function<void(int)>& step) {
  Target parts(width, height), whole(width, height);
  int drawnInParts = 0;
  {
    SdlCanvas partCanvas(parts.renderer, images, threads > 0 ? parts.surface : nullptr);
    partCanvas.SetDrawingThreads(threads);
    SdlCanvas wholeCanvas(whole.renderer, images);
    Renderer partDrawer, wholeDrawer;
    for (int frame = 0; frame < frames; ++frame) {
      step(frame);
      partDrawer.Draw(world, partCanvas, width, height);
      wholeCanvas.ForgetFrame();
      wholeDrawer.Draw(world, wholeCanvas, width, height);
      const std::vector<SDL_Rect>& drawn = partCanvas.DrawnParts();
      if (!(drawn.size() == 1 && drawn[0].w == width && drawn[0].h == height)) {
        ++drawnInParts;
      }
      if (!parts.Same(whole)) {
        ADD_FAILURE() << "frame " << frame << " differs, drawn in " << drawn.size() << " parts";
        break;
      }
    }
  }
  return drawnInParts;
}

// A drawable that runs a given drawing function.
class Sketch : public Drawable {
 public:
  explicit Sketch(std::function<void(Canvas&)> draw) : draw_(std::move(draw)) {}
  void Draw(Canvas& canvas) override { draw_(canvas); }

 private:
  std::function<void(Canvas&)> draw_;
};

// 16 × 16 pixels of opaque red and translucent blue stripes.
std::vector<std::uint32_t> Stripes() {
  std::vector<std::uint32_t> stripes(16 * 16);
  for (std::size_t i = 0; i < stripes.size(); ++i) {
    stripes[i] = i % 3 == 0 ? 0xFF4020FFu : 0x2060FFA0u;
  }
  return stripes;
}

}  // namespace

// Levels played by the built-in player, with its shots, explosions, shakes, boss and dialogs,
// at the default size (drawn on the surface, in bands on four threads) and at one the layout
// was not made for (through SDL alone).
TEST(RetainedFrame, PlayedLevelsLookAsIfDrawnWhole) {
  struct Case {
    int level, width, height, frames, threads;
  };
  for (const Case c : {Case{10, 540, 960, 900, 4}, Case{2, 333, 700, 600, 0}}) {
    SCOPED_TRACE(c.level);
    PlayHarness play(7);
    play.world.screenWidth = c.width;
    play.world.screenHeight = c.height;
    ASSERT_TRUE(play.LaunchLevel(c.level)) << play.error;
    AutoPlayer player;
    ImageStore images;
    const int inParts =
        CompareFrames(play.world, images, c.width, c.height, c.frames, c.threads, [&](int) {
          player.Act(play.world);
          play.world.Step();
        });
    EXPECT_GT(inParts, c.frames / 2) << "most frames change only a little";
    EXPECT_GT(player.Shots(), 3);
  }
}

// What SDL draws differently once clipped (a scaled or turned copy) is drawn whole in a part
// that touches it; a texture made anew in a freed one's place, a changing text and a fill
// that comes and goes are drawn again: by SDL, on the surface, and there in bands.
TEST(RetainedFrame, PartsDrawWhatChangedAsIfDrawnWhole) {
  World world;
  world.screenWidth = 600;
  world.screenHeight = 600;
  world.mainCamera.orthographicSize = 30;  // 10 pixels per unit
  ImageStore art;
  std::vector<std::uint32_t> stripes = Stripes();
  ImageId swapped = art.Add(16, 16, stripes);
  const ImageId striped = art.Add(16, 16, stripes);
  int frame = 0;
  world.CreateObject("scene")->AddComponent<Sketch>([&](Canvas& canvas) {
    // Wider than any pre-scaled copy, so SDL scales it every frame.
    canvas.DrawImage(striped, {0, 10}, 53, 9, 0, Color::Rgb(0xFFFFFF));
    canvas.DrawImage(striped, {-12, -10}, 14, 14, 33, Color::Rgb(0xFFFFFF, 0.8f));
    canvas.DrawImage(swapped, {12, -10}, 8, 8, 0, Color::Rgb(0xFFFFFF));
    canvas.DrawText(std::to_string(frame / 5), {12, -20}, 3, Color::Rgb(0xFFFF00));
    if (frame % 7 < 3) {
      canvas.FillRect({-20, 20}, 6, 4, 0, Color::Rgb(0x00FF00, 0.5f));
    }
    // A dot that crosses everything above.
    const float x = -28 + float(frame % 40) * 1.4f;
    canvas.FillCircle({x, x * 0.5f + 6}, 1.5f, Color::Rgb(0xFF00FF));
    canvas.FillCircle({x, -10}, 1, Color::Rgb(0x00FFFF));
  });
  for (const int threads : {0, 1, 3}) {
    SCOPED_TRACE(threads);
    const int inParts = CompareFrames(world, art, 600, 600, 80, threads, [&](int f) {
      frame = f;
      if (f % 10 == 9) {
        // Freed and made again: the canvas gets a new texture, maybe where the old one was.
        art.Release(swapped);
        for (std::uint32_t& p : stripes) {
          p ^= 0xFFFFFF00u;
        }
        swapped = art.Add(16, 16, stripes);
      }
    });
    EXPECT_GT(inParts, 60);
  }
}

// Crossing bars that change every frame leave parts that overlap in a chain (two upright
// bars, then one across both), beside a turned copy that only SDL draws: on several threads,
// parts that overlap are drawn one after the other, each from scratch, and the rest side by
// side.
TEST(RetainedFrame, PartsThatOverlapLookAsIfDrawnWhole) {
  World world;
  world.screenWidth = 600;
  world.screenHeight = 600;
  world.mainCamera.orthographicSize = 30;  // 10 pixels per unit
  ImageStore art;
  const std::vector<std::uint32_t> stripes = Stripes();
  const ImageId striped = art.Add(16, 16, stripes);
  int frame = 0;
  world.CreateObject("bars")->AddComponent<Sketch>([&](Canvas& canvas) {
    const Color shade = Color::Rgb(frame % 2 == 0 ? 0x3070F0 : 0xF07030);
    canvas.FillRect({-20, 0}, 6, 56, 0, shade);
    canvas.FillRect({10, 0}, 6, 56, 0, shade);
    canvas.FillRect({-5, 2}, 56, 6, 0, Color::Rgb(0x20C040, frame % 2 == 0 ? 0.5f : 0.7f));
    canvas.DrawImage(striped, {22, -22}, 10, 10, float(frame * 7), Color::Rgb(0xFFFFFF));
  });
  const int inParts = CompareFrames(world, art, 600, 600, 12, 4, [&](int f) { frame = f; });
  EXPECT_GT(inParts, 8);
}
