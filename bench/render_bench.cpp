// What drawing a frame costs with SDL's software renderer, the window's default: a board
// full of balls at the default window size and at full HD, without the present; and the play
// screen's bordered, shadowed panels over it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include "chain/PathComponent.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "engine/World.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"
#include "scenes/BallView.h"
#include "scenes/BoardView.h"
#include "scenes/DecorationViews.h"
#include "scenes/UiKit.h"

namespace {

// A spiral path with `balls` spinning balls and their shadows along it, on a board.
void FillBoard(World& world, int balls) {
  GameObject* set = world.CreateObject("paths");
  std::vector<Vec3> spiral;
  for (int i = 0; i < 60; ++i) {
    const float a = float(i) * 0.35f, r = 4.8f - float(i) * 0.065f;
    spiral.push_back({r * std::cos(a), 1 + r * std::sin(a) * 1.6f, 0});
  }
  world.CreateObject("path", set)->AddComponent<PathComponent>()->controlPoints = spiral;
  set->AddComponent<Paths>();
  GameObject* board = world.CreateObject("board");
  board->SetPosition({0, 0, 1});
  board->AddComponent<BoardView>(0);
  const std::vector<Vec3>& w = Paths::instance->waypoints[0];
  for (int i = 0; i < balls; ++i) {
    const Vec3 at = w[std::size_t(i) * (w.size() - 1) / std::size_t(balls)];
    GameObject* shadow = world.CreateObject("shadow");
    shadow->SetPosition(at + Vec3{0.07f, -0.07f, 0});
    shadow->AddComponent<ShadowView>();
    GameObject* ball = world.CreateObject("ball");
    ball->SetPosition(at);
    ball->AddComponent<Sphere>()->type = SphereType(i % 5);
    ball->AddComponent<BallView>();
  }
}

void DrawFrame(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  World world;
  world.screenWidth = width;
  world.screenHeight = height;
  FillBoard(world, int(state.range(2)));
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    ImageStore images;
    SdlCanvas canvas(renderer, images);
    Renderer drawer;
    drawer.Draw(world, canvas, width, height);  // paints the art and the board once
    const std::vector<BallView*> views = world.FindObjectsOfType<BallView>();
    int frame = 0;
    for (auto _ : state) {
      // The balls roll: every frame shows new band frames.
      for (BallView* view : views) {
        view->gameObject()->SetRotation(Quat::Euler(float(frame) * 3, float(frame) * 2, 0));
      }
      drawer.Draw(world, canvas, width, height);
      SDL_RenderFlush(renderer);
      ++frame;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// The board under a score bar, a footer and the five booster buttons, as the play screen has.
void DrawPanels(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  World world;
  world.screenWidth = width;
  world.screenHeight = height;
  FillBoard(world, 0);
  auto bordered = [&](Vec3 at, float w, float h, float radius) {
    UiPanel* panel = AddPanel(world, nullptr, at, w, h, UiPalette::PANEL, radius);
    panel->borderWidth = 5;
    panel->borderColor = UiPalette::PANEL_BORDER;
    panel->shadow = true;
  };
  bordered(Ui(0, 870, -1), 1060, 150, 36);
  bordered(Ui(0, -880, -1), 1080, 160, 0);
  for (int i = 0; i < 5; ++i) {
    bordered(Ui(float(i - 2) * 210, -880, -2), 180, 130, 30);
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    ImageStore images;
    SdlCanvas canvas(renderer, images);
    Renderer drawer;
    for (auto _ : state) {
      drawer.Draw(world, canvas, width, height);
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

BENCHMARK(DrawPanels)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

BENCHMARK(DrawFrame)
    ->Args({540, 960, 100})
    ->Args({540, 960, 300})
    ->Args({1080, 1920, 300})
    ->Unit(benchmark::kMillisecond);

}  // namespace
