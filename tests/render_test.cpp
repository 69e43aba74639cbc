#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chain/PathComponent.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "engine/Application.h"
#include "engine/World.h"
#include "platform/FontLookup.h"
#include "platform/Offscreen.h"
#include "platform/Renderer.h"
#include "platform/SdlApp.h"
#include "platform/SdlCanvas.h"
#include "scenes/BallArt.h"
#include "scenes/BallView.h"
#include "scenes/BoardView.h"
#include "scenes/Palette.h"
#include "scenes/ScreenSetup.h"
#include "support/LogCapture.h"
#include "support/NullCanvas.h"
#include "support/TempDir.h"

namespace {

// A drawable that runs a given drawing function.
class Sketch : public Drawable {
 public:
  explicit Sketch(std::function<void(Canvas&)> draw, Space where = Space::World)
      : draw_(std::move(draw)) {
    space = where;
  }
  void Draw(Canvas& canvas) override { draw_(canvas); }

 private:
  std::function<void(Canvas&)> draw_;
};

// A software renderer drawing into a surface of its own, both freed with the test (after any
// canvas declared later).
struct SoftwareTarget {
  SoftwareTarget(int width, int height, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~SoftwareTarget() {
    if (renderer) {
      SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// A soft white disc, 32 pixels across, fading to clear at its rim.
std::vector<std::uint32_t> SoftDisc() {
  std::vector<std::uint32_t> disc(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const float d = std::hypot(x - 15.5f, y - 15.5f) / 16;
      disc[std::size_t(y) * 32 + x] = 0xFFFFFF00u | std::uint32_t(255 * Clamp01(1 - d));
    }
  }
  return disc;
}

// A canvas drawing at 10 pixels per unit on a software target of its own, with a store of
// its own; the canvas goes first.
struct TenPixelCanvas {
  TenPixelCanvas(int width, int height) : target(width, height), canvas(target.renderer, images) {
    CameraState camera;
    camera.orthographicSize = height / 20.0f;
    canvas.SetView(camera, 1, width, height);
  }

  SoftwareTarget target;
  ImageStore images;
  SdlCanvas canvas;
};

// Opaque noise the size of a W × H view, in the store.
ImageId NoiseBackdrop(ImageStore& images, int width, int height) {
  std::vector<std::uint32_t> noise(std::size_t(width) * std::size_t(height));
  for (std::size_t i = 0; i < noise.size(); ++i) {
    noise[i] = std::uint32_t(i * 2654435761u) | 0xFFu;
  }
  return images.Add(width, height, noise);
}

// One frame of `draw` at 10 pixels per unit on a software target of the given layout, with
// the canvas told the target's surface (drawing on its pixels itself where it can, on
// `threads` threads when given) or not (SDL draws everything). The pixels, row by row,
// without an RGB888 pixel's padding byte.
std::vector<std::uint32_t> DrawnOnce(ImageStore& images, int width, int height, Uint32 format,
                                     bool told, const std::function<void(SdlCanvas&)>& draw,
                                     int threads = 0) {
  const SoftwareTarget target(width, height, format);
  std::vector<std::uint32_t> pixels;
  {
    SdlCanvas canvas(target.renderer, images, told ? target.surface : nullptr);
    if (threads > 0) {
      canvas.SetDrawingThreads(threads);
    }
    CameraState camera;
    camera.orthographicSize = height / 20.0f;
    canvas.SetView(camera, 1, width, height);
    canvas.BeginFrame({0, 0, 0, 1});
    draw(canvas);
    canvas.EndFrame();
    SDL_RenderFlush(target.renderer);
  }
  const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = p[std::size_t(y) * (target.surface->pitch / 4) + x];
      pixels.push_back(format == SDL_PIXELFORMAT_RGB888 ? v & 0xFFFFFFu : v);
    }
  }
  return pixels;
}

struct Rgba {
  int r, g, b, a;
};
Rgba Split(std::uint32_t p) {
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

// Within a few levels of each channel: the software renderer rounds, but never by much.
void ExpectNear(std::uint32_t actual, Color expected, const char* what, int tolerance = 3) {
  const Rgba a = Split(actual);
  const int r = int(expected.r * 255 + 0.5f), g = int(expected.g * 255 + 0.5f),
            b = int(expected.b * 255 + 0.5f);
  EXPECT_NEAR(a.r, r, tolerance) << what;
  EXPECT_NEAR(a.g, g, tolerance) << what;
  EXPECT_NEAR(a.b, b, tolerance) << what;
}

// 100 x 200 pixels, 10 pixels per world unit, the origin at pixel (50, 100), y up.
class OffscreenRender : public testing::Test {
 protected:
  OffscreenRender() {
    world.screenWidth = 100;
    world.screenHeight = 200;
    world.mainCamera.orthographicSize = 10;
    world.uiCamera.orthographicSize = 10;
  }
  GameObject* Add(std::function<void(Canvas&)> draw, float z = 0,
                  Drawable::Space space = Drawable::Space::World) {
    GameObject* obj = world.CreateObject("sketch");
    obj->SetPosition({0, 0, z});
    obj->AddComponent<Sketch>(std::move(draw), space);
    return obj;
  }
  OffscreenImage Render() {
    OffscreenImage image;
    std::string error;
    EXPECT_TRUE(RenderOffscreen(world, images, 100, 200, image, &error)) << error;
    return image;
  }

  World world;
  ImageStore images;
};

constexpr Color RED = Color::Rgb(0xFF0000), GREEN = Color::Rgb(0x00FF00),
                BLUE = Color::Rgb(0x0000FF), YELLOW = Color::Rgb(0xFFFF00),
                CYAN = Color::Rgb(0x00FFFF), BACKDROP = Color::Rgb(0x0B0F14);

TEST_F(OffscreenRender, ShapesLandOnTheirPixels) {
  Add([](Canvas& c) { c.FillRect({-2.5f, 5}, 3, 3, 0, RED); });
  Add([](Canvas& c) { c.FillCircle({2.5f, -5}, 1.5f, GREEN); });
  Add([](Canvas& c) {
    c.FillPolygon({{-4, -8}, {-1, -8}, {-1, -5}, {-2.5f, -6.5f}, {-4, -5}}, BLUE);  // concave
    c.DrawPolyline({{1, 8}, {4, 8}, {4, 5}}, 1, YELLOW);
  });
  const OffscreenImage image = Render();
  ExpectNear(image.At(25, 50), RED, "rect centre");
  ExpectNear(image.At(25 - 18, 50), BACKDROP, "left of the rect");
  ExpectNear(image.At(75, 150), GREEN, "circle centre");
  ExpectNear(image.At(75 + 13, 150 + 13), BACKDROP, "outside the circle's edge");
  ExpectNear(image.At(20, 175), BLUE, "polygon body");
  ExpectNear(image.At(25, 158), BACKDROP, "the polygon's notch");
  ExpectNear(image.At(65, 20), YELLOW, "polyline first leg");
  ExpectNear(image.At(90, 35), YELLOW, "polyline second leg");
  ExpectNear(image.At(75, 35), BACKDROP, "inside the polyline's corner");
  ExpectNear(image.At(0, 0), BACKDROP, "corner");
  EXPECT_EQ(Split(image.At(0, 0)).a, 255);
}

// A translucent rectangle covers the pixels the opaque one does, half-way pixels and the
// view's edges included, and blends its colour over what lies beneath.
TEST_F(OffscreenRender, TranslucentRectsCoverTheirOpaquePixels) {
  struct Case {
    const char* what;
    Vec3 center;
    float width, height;
  };
  const Case cases[] = {
      {"whole pixels", {0, 0}, 4, 3},
      {"half-way pixels", {0.33f, -1.27f}, 3.55f, 2.04f},
      {"past the view's edges", {-3, 8}, 6.5f, 7.3f},
      {"over the whole view", {0, 0}, 30, 40},
  };
  for (const Case& c : cases) {
    auto picture = [&](Color color) {
      World scene;
      scene.screenWidth = 100;
      scene.screenHeight = 200;
      scene.mainCamera.orthographicSize = 10;
      GameObject* obj = scene.CreateObject("sketch");
      obj->AddComponent<Sketch>([&](Canvas& canvas) {
        canvas.FillRect({0, 0}, 30, 40, 0, BLUE);
        canvas.FillRect(c.center, c.width, c.height, 0, color);
      });
      OffscreenImage image;
      std::string error;
      EXPECT_TRUE(RenderOffscreen(scene, images, 100, 200, image, &error)) << error;
      return image.rgba;
    };
    const std::vector<std::uint32_t> opaque = picture(RED), faded = picture(Color(1, 0, 0, 0.5f));
    const std::vector<std::uint32_t> under = picture(Color(1, 0, 0, 0));
    int covered = 0;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
      const bool red = opaque[i] != under[i];
      covered += red;
      ASSERT_EQ(red, faded[i] != under[i]) << c.what << ", pixel " << i;
      if (red) {
        ExpectNear(faded[i], Color(0.5f, 0, 0.5f), c.what);
      }
    }
    EXPECT_GT(covered, 0) << c.what;
  }
}

TEST_F(OffscreenRender, RotatedRectTurnsCounterClockwise) {
  // A 6 x 1 bar turned 90 degrees stands upright.
  Add([](Canvas& c) { c.FillRect({0, 0}, 6, 1, 90, RED); });
  const OffscreenImage image = Render();
  ExpectNear(image.At(50, 100 - 25), RED, "upper part of the bar");
  ExpectNear(image.At(50 + 25, 100), BACKDROP, "where the unturned bar would be");
}

// A shape filled under an opaque cover looks as if it were filled whole, whatever the cover's
// place: inside, across an edge, larger, apart, or over a concave shape.
TEST_F(OffscreenRender, FillingUnderACoverLooksLikeFillingWhole) {
  struct Case {
    const char* what;
    std::vector<Vec3> shape, cover;
  };
  const std::vector<Vec3> shadow = {{-3.3f, -2.1f}, {3.7f, -2.1f}, {3.7f, 4.45f}, {-3.3f, 4.45f}};
  const std::vector<Vec3> star = {{0, 6},        {1.2f, 1.6f}, {5.5f, 1.2f}, {2, -1.4f},
                                  {3.4f, -6},    {0, -3},      {-3.4f, -6},  {-2, -1.4f},
                                  {-5.5f, 1.2f}, {-1.2f, 1.6f}};
  const Case cases[] = {
      {"inside", shadow, {{-2.9f, -1.3f}, {3.1f, -1.3f}, {3.3f, 4.05f}, {-2.7f, 3.9f}}},
      {"across an edge", shadow, {{1.15f, -5}, {6, -5}, {6, 1.37f}, {1.15f, 1.37f}}},
      {"larger", shadow, {{-4.5f, -3}, {4.5f, -3}, {4.5f, 5}, {-4.5f, 5}}},
      {"apart", shadow, {{-4.5f, -9}, {-1, -9}, {-1, -7}, {-4.5f, -7}}},
      {"over a concave shape", star, {{-1.5f, -2}, {1.5f, -2}, {1.5f, 2.5f}, {-1.5f, 2.5f}}},
  };
  for (const Case& c : cases) {
    auto picture = [&](bool under) {
      World scene;
      scene.screenWidth = 100;
      scene.screenHeight = 200;
      scene.mainCamera.orthographicSize = 10;
      auto add = [&](std::function<void(Canvas&)> draw, float z) {
        GameObject* obj = scene.CreateObject("sketch");
        obj->SetPosition({0, 0, z});
        obj->AddComponent<Sketch>(std::move(draw));
      };
      // Stripes beneath, so a blend in the wrong place shows.
      add(
          [](Canvas& canvas) {
            for (int i = 0; i < 10; ++i) {
              canvas.FillRect({float(i) - 4.5f, 0}, 1, 20, 0, i % 2 ? YELLOW : CYAN);
            }
          },
          1);
      add(
          [&](Canvas& canvas) {
            const Color shade(0, 0, 0, 0.35f);
            if (under) {
              canvas.FillPolygonUnder(c.shape, c.cover, shade);
            } else {
              canvas.FillPolygon(c.shape, shade);
            }
            canvas.FillPolygon(c.cover, RED);
          },
          0);
      OffscreenImage image;
      std::string error;
      EXPECT_TRUE(RenderOffscreen(scene, images, 100, 200, image, &error)) << error;
      return image.rgba;
    };
    EXPECT_EQ(picture(true), picture(false)) << c.what;
  }
}

TEST_F(OffscreenRender, NearerObjectsDrawOverFartherOnesAndInterfaceOverWorld) {
  // Created nearest first: depth, not creation order, decides.
  Add([](Canvas& c) { c.FillRect({0, 0}, 4, 4, 0, CYAN); }, -1);
  Add([](Canvas& c) { c.FillRect({0, 0}, 4, 4, 0, YELLOW); }, 0);
  // Interface units are 100 per world unit, through the interface camera.
  Add([](Canvas& c) { c.FillRect({0, -800}, 200, 100, 0, BLUE); }, 5, Drawable::Space::Interface);
  Add([](Canvas& c) { c.FillRect({0, -8}, 4, 1, 0, RED); }, -5);
  world.uiCamera.position = {0, 0, 0};
  const OffscreenImage image = Render();
  ExpectNear(image.At(50, 100), CYAN, "the nearer square");
  ExpectNear(image.At(50, 180), BLUE, "interface over a nearer world rect");
  ExpectNear(image.At(65, 180), RED, "world rect beside the interface bar");
}

TEST_F(OffscreenRender, ImagesAreTintedBlendedAndShared) {
  ImageId quadrants, opaque;
  Add([&](Canvas& c) {
    if (!quadrants.Valid()) {
      // Row 0 at the top: red, green / blue, half-transparent white, in 2 x 2 blocks so that
      // smooth scaling leaves each block's middle its own colour.
      const std::uint32_t r = 0xFF0000FFu, g = 0x00FF00FFu, b = 0x0000FFFFu, w = 0xFFFFFF80u;
      quadrants = c.CreateImage(4, 4, {r, r, g, g, r, r, g, g, b, b, w, w, b, b, w, w});
      opaque = c.CreateImage(1, 1, {0x808080FFu});
    }
    c.DrawImage(quadrants, {0, 0}, 4, 4, 0, {1, 1, 1, 1});
    c.DrawImage(opaque, {0, 6}, 2, 2, 0, {1, 1, 1, 0.5f});  // faded despite being opaque
    c.DrawImage(opaque, {0, -6}, 2, 2, 0, Color::Rgb(0xFF0000));
  });
  const OffscreenImage image = Render();
  ExpectNear(image.At(40, 90), RED, "upper left texel");
  ExpectNear(image.At(60, 90), GREEN, "upper right texel");
  ExpectNear(image.At(40, 110), BLUE, "lower left texel");
  // Half white over the backdrop.
  const Color half{(1 + BACKDROP.r) / 2, (1 + BACKDROP.g) / 2, (1 + BACKDROP.b) / 2};
  ExpectNear(image.At(60, 110), half, "translucent texel", 4);
  const Color faded{(0.502f + BACKDROP.r) / 2, (0.502f + BACKDROP.g) / 2,
                    (0.502f + BACKDROP.b) / 2};
  ExpectNear(image.At(50, 40), faded, "faded opaque image", 4);
  ExpectNear(image.At(50, 160), Color::Rgb(0x800000), "tinted image");

  // A second frame through a fresh canvas draws the same images.
  const OffscreenImage again = Render();
  EXPECT_EQ(again.rgba, image.rgba);
}

// A repaintable image (the board) is painted only when its pixels are wanted, a band of rows
// at a time as a canvas copies it, so it is never held whole beside the canvas's copy; the
// next canvas (a screenshot) has it painted again, the same.
TEST_F(OffscreenRender, RepaintableImageIsPaintedInBandsOnlyWhenItsPixelsAreWanted) {
  // Every row its own shade of red, the first column green.
  auto pixel = [](int x, int y) {
    return x == 0 ? 0x00FF00FFu : std::uint32_t(y % 256) << 24 | 0xFFu;
  };
  std::vector<std::pair<int, int>> bands;
  const ImageId image =
      images.AddRepaintable(100, 1200, true, [&](int first, int end, std::uint32_t* rgba) {
        bands.emplace_back(first, end);
        for (int y = first; y < end; ++y) {
          for (int x = 0; x < 100; ++x) {
            *rgba++ = pixel(x, y);
          }
        }
      });
  ASSERT_TRUE(image.Valid());
  EXPECT_TRUE(bands.empty()) << "painted before anything wanted it";
  // Drawn at its own size: the view shows its rows 500 to 699.
  Add([image](Canvas& c) { c.DrawImage(image, {0, 0}, 10, 120, 0, {1, 1, 1, 1}); });
  const OffscreenImage first = Render();
  ASSERT_GT(bands.size(), 1u) << "painted whole";
  for (std::size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].first, i == 0 ? 0 : bands[i - 1].second);
  }
  EXPECT_EQ(bands.back().second, 1200);
  EXPECT_TRUE(images.Find(image)->rgba.empty()) << "kept beside the texture";
  for (const int row : {0, 11, 12, 13, 100, 199}) {
    const int y = 500 + row;
    ExpectNear(first.At(50, row), Color(float(y % 256) / 255, 0, 0), "a row", 0);
    ExpectNear(first.At(0, row), GREEN, "the first column", 0);
  }

  const std::size_t firstBands = bands.size();
  const OffscreenImage again = Render();
  EXPECT_EQ(bands.size(), 2 * firstBands);
  EXPECT_EQ(again.rgba, first.rgba);
  ASSERT_NE(images.Painted(image), nullptr);
  ASSERT_EQ(images.Painted(image)->rgba.size(), 120000u);
  EXPECT_EQ(images.Painted(image)->rgba[std::size_t(600) * 100 + 1], pixel(1, 600));
  EXPECT_EQ(bands.size(), 2 * firstBands + 1) << "painted once for the ask, not again while kept";

  // A plain image keeps its pixels whatever a canvas does; an image of no size is refused.
  const ImageId plain = images.Add(1, 1, {0xFFFFFFFFu});
  images.DropPixels(plain);
  EXPECT_EQ(images.Find(plain)->rgba.size(), 1u);
  const LogCapture log;
  EXPECT_FALSE(images.AddRepaintable(0, 10, true, [](int, int, std::uint32_t*) {}).Valid());
  EXPECT_EQ(log.messages.size(), 1u);
}

// The backdrop is left out only under an opaque image that covers the whole view: one that
// falls short of an edge, or is faded, still shows it.
TEST_F(OffscreenRender, BackdropShowsWhereNoOpaqueImageCoversIt) {
  struct Case {
    const char* what;
    float height, alpha;
    Color top;  // pixel (50, 2)
  };
  const Color half{(0.5f + BACKDROP.r) / 2, BACKDROP.g / 2, BACKDROP.b / 2};
  for (const Case& c :
       {Case{"covering", 20, 1, Color::Rgb(0x808080)}, Case{"short of the edges", 19, 1, BACKDROP},
        Case{"faded", 20, 0.5f, half}}) {
    World view;
    view.screenWidth = 100;
    view.screenHeight = 200;
    view.mainCamera.orthographicSize = 10;
    ImageId image;
    const int rows = int(c.height * 10);
    view.CreateObject("board")->AddComponent<Sketch>([&](Canvas& canvas) {
      if (!image.Valid()) {
        image = canvas.CreateImage(
            100, rows, std::vector<std::uint32_t>(std::size_t(100 * rows), 0x808080FFu));
      }
      canvas.DrawImage(image, {0, 0}, 10, c.height, 0,
                       c.alpha < 1 ? Color(1, 0, 0, c.alpha) : Color(1, 1, 1, 1));
    });
    OffscreenImage shot;
    ASSERT_TRUE(RenderOffscreen(view, images, 100, 200, shot));
    ExpectNear(shot.At(50, 2), c.top, c.what, 4);
    ExpectNear(shot.At(50, 100), c.alpha < 1 ? half : Color::Rgb(0x808080), c.what, 4);
  }
}

// A copy made for a size is painted with the tint's colour only: a fade after the copy was
// made still fades, and brightening back shows the image whole.
TEST(SdlCanvasCopies, AFadeAfterTheCopyStillFades) {
  TenPixelCanvas view(16, 16);
  auto& [target, images, canvas] = view;
  const ImageId white = images.Add(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu));
  auto middle = [&](float alpha) {
    canvas.Clear({0, 0, 0, 1});
    canvas.DrawImage(white, {0, 0}, 1.2f, 1.2f, 0, Color::Rgb(0xFF0000, alpha));
    SDL_RenderFlush(target.renderer);
    return int((static_cast<const std::uint32_t*>(target.surface->pixels)[8 * 16 + 8] >> 16) & 255);
  };
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(middle(1), 255, 2) << "draw " << i;
  }
  EXPECT_NEAR(middle(0.25f), 64, 3);
  EXPECT_NEAR(middle(0.5f), 128, 3);
  EXPECT_NEAR(middle(1), 255, 2);
}

// Drawn again and again at one size and tint, an image is resampled and tinted once and then
// copied; that copy must look like what SDL's scaling and tinting gave before it.
TEST(SdlCanvasCopies, RepeatedDrawsLookLikeTheFirst) {
  TenPixelCanvas view(64, 64);
  auto& [target, images, canvas] = view;
  // The soft disc drawn 40 pixels across and tinted orange, half strength.
  const std::vector<std::uint32_t> disc = SoftDisc();
  const ImageId image = canvas.CreateImage(32, 32, disc);
  auto frame = [&] {
    canvas.Clear({0, 0, 0, 1});
    canvas.DrawImage(image, {0, 0}, 4, 4, 0, Color::Rgb(0xFF8000, 0.5f));
    canvas.FillCircle({-2.2f, 2.2f}, 0.6f, Color::Rgb(0x00FF00));
    SDL_RenderFlush(target.renderer);
    const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
    return std::vector<std::uint32_t>(p, p + 64 * 64);
  };
  const std::vector<std::uint32_t> first = frame();
  std::vector<std::uint32_t> later;
  for (int i = 0; i < 6; ++i) {
    later = frame();
  }
  int worst = 0;
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      worst = std::max(worst,
                       std::abs(int((first[i] >> shift) & 255) - int((later[i] >> shift) & 255)));
    }
  }
  EXPECT_LE(worst, 40) << "the copies drift from SDL's own drawing";
  // Middle of the disc: orange at about half strength over black.
  const std::uint32_t middle = later[32 * 64 + 32];
  EXPECT_NEAR(int((middle >> 16) & 255), 120, 20);
  EXPECT_NEAR(int((middle >> 8) & 255), 60, 14);
  EXPECT_LE(int(middle & 255), 6);
}

// The pre-scaled copies are made by the canvas's own resampler, whose bytes must not drift
// when it is made faster: a table of images, sizes and tints, shrunk and grown, each copy
// drawn over grey and the frames' bytes pinned by one hash.
TEST(SdlCanvasCopies, CopiesKeepTheirBytes) {
  constexpr int SIZE = 96;
  TenPixelCanvas view(SIZE, SIZE);
  auto& [target, images, canvas] = view;
  // Noise with clear holes and soft edges, so the resampler passes over transparent texels.
  std::uint32_t seed = 12345;
  auto noise = [&seed](int width, int height) {
    std::vector<std::uint32_t> rgba(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint32_t alpha = (seed >> 8) % 5 == 0 ? 0 : (seed >> 24) | 0x20;
      rgba[i] = (seed & 0xFFFFFF00u) | alpha;
    }
    return rgba;
  };
  struct Case {
    int width, height;
    float drawnWidth, drawnHeight;  // world units: 10 pixels each
    Color tint;
  };
  const Case cases[] = {
      {13, 7, 2.3f, 4.0f, {1, 1, 1, 1}},    {32, 32, 6.1f, 6.1f, Color::Rgb(0xFF8000, 0.5f)},
      {50, 33, 0.9f, 1.7f, {1, 1, 1, 1}},   {40, 40, 8.7f, 3.1f, Color::Rgb(0x3060FF, 0.13f)},
      {7, 19, 5.3f, 5.9f, {1, 1, 1, 0.8f}}, {64, 16, 3.3f, 1.1f, Color::Rgb(0x20FF90)},
  };
  std::uint64_t hash = 14695981039346656037ull;
  bool copied = false;
  for (const Case& c : cases) {
    const ImageId image = canvas.CreateImage(c.width, c.height, noise(c.width, c.height));
    std::vector<std::uint32_t> first, last;
    for (int i = 0; i < 8; ++i) {
      canvas.Clear({0.5f, 0.5f, 0.5f, 1});
      canvas.DrawImage(image, {0.13f, -0.27f}, c.drawnWidth, c.drawnHeight, 0, c.tint);
      SDL_RenderFlush(target.renderer);
      const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
      (i == 0 ? first : last).assign(p, p + SIZE * SIZE);
    }
    copied = copied || first != last;
    for (const std::uint32_t pixel : last) {
      hash = (hash ^ pixel) * 1099511628211ull;
    }
  }
  EXPECT_TRUE(copied) << "no copy was made: the frames are SDL's own scaling";
  EXPECT_EQ(hash, 14545876783689299911ull);
}

// Told its surface, the canvas blends translucent fills on the pixels itself; the picture must
// be SDL's to the byte, in draw order with what SDL draws before and after, at every strength,
// on both 32-bit layouts and on rows of any length.
TEST(SdlCanvasCopies, FillsBlendedOnTheSurfaceLookLikeSdls) {
  constexpr int W = 37, H = 23;  // rows that are not a whole number of four-pixel groups
  for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    ImageStore images;
    const ImageId backdrop = NoiseBackdrop(images, W, H);
    auto draw = [&](bool told) {
      return DrawnOnce(images, W, H, format, told, [&](SdlCanvas& canvas) {
        canvas.DrawImage(backdrop, {0, 0}, W / 10.0f, H / 10.0f, 0, {1, 1, 1, 1});
        for (const float alpha : {0.004f, 0.3f, 0.5f, 0.77f, 0.998f}) {
          canvas.FillRect({0, 0}, 100, 100, 0, Color::Rgb(0x07090C, alpha));
        }
        canvas.FillRect({-0.4f, 0.1f}, 1.7f, 1.1f, 0, Color::Rgb(0x30C0FF));
        canvas.FillPolygon({{-1.5f, -1}, {1.6f, -0.6f}, {0.2f, 1.1f}}, Color::Rgb(0xFFE060, 0.6f));
        canvas.FillRect({1, -0.3f}, 1.3f, 0.9f, 30, Color::Rgb(0xE02020, 0.35f));
      });
    };
    EXPECT_EQ(draw(true), draw(false));
  }
}

// Told its surface, the canvas also blends unscaled copies of art and text on the pixels
// itself: at its own opacity or faded, clear, solid and partly clear pixels, rows of any
// length, corners at fractions of a pixel and images reaching past every edge, all to SDL's
// bytes on both 32-bit layouts.
TEST(SdlCanvasCopies, CopiesBlendedOnTheSurfaceLookLikeSdls) {
  constexpr int W = 61, H = 47;
  for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    ImageStore images;
    const ImageId backdrop = NoiseBackdrop(images, W, H);
    // Every alpha, with runs of clear and of solid pixels long enough to skip or copy whole.
    std::vector<std::uint32_t> sprite(13 * 9);
    for (std::size_t i = 0; i < sprite.size(); ++i) {
      const std::uint32_t alpha = i < 20 ? 0 : i < 40 ? 255 : std::uint32_t(i * 37 % 256);
      sprite[i] = (std::uint32_t(i * 2246822519u) & 0xFFFFFF00u) | alpha;
    }
    const ImageId small = images.Add(13, 9, sprite);
    // Wider than any pre-scaled copy: drawn a fraction wider, SDL copies it unscaled from a
    // corner at a fraction of a pixel.
    std::vector<std::uint32_t> band(530 * 3);
    for (std::size_t i = 0; i < band.size(); ++i) {
      band[i] = std::uint32_t(i * 40503u) << 8 | std::uint32_t(i % 5 == 0 ? 0 : i * 7 % 256);
    }
    const ImageId wide = images.Add(530, 3, band);
    auto draw = [&](bool told) {
      return DrawnOnce(images, W, H, format, told, [&](SdlCanvas& canvas) {
        canvas.DrawImage(backdrop, {0, 0}, W / 10.0f, H / 10.0f, 0, {1, 1, 1, 1});
        const Vec3 places[] = {{0.13f, 0.4f}, {-2.9f, 1.9f}, {2.8f, -2.2f}, {-0.6f, -2.3f}};
        const float alphas[] = {1, 0.5f, 0.02f, 0.9f};
        for (int i = 0; i < 4; ++i) {
          canvas.DrawImage(small, places[i], 1.3f, 0.9f, 0, Color::Rgb(0xFFFFFF, alphas[i]));
          canvas.DrawImage(wide, places[i] + Vec3{0, 0.7f}, 53.06f, 0.3f, 0,
                           Color::Rgb(0xFFFFFF, alphas[i]));
          canvas.DrawText("Score 42", places[i] + Vec3{0.05f, -0.5f}, 0.8f,
                          Color::Rgb(0x80FFC0, alphas[i]), TextAlign::Left);
        }
      });
    };
    EXPECT_EQ(draw(true), draw(false));
  }
}

// Told its surface, a canvas drawing a large frame on several threads stretches the scaled
// copies SDL would draw (a growing halo) to their size first, on any thread, then blends them
// there like unscaled ones: tinted or not, at any opacity, enlarged and shrunk, between copies
// SDL draws itself (a turned one, a small one, one reaching past the edge), on both 32-bit
// layouts, all to SDL's bytes.
TEST(SdlCanvasCopies, ScaledCopiesShareOutLikeSdlsOwn) {
  constexpr int W = 320, H = 240;  // large enough to be drawn in bands
  for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    ImageStore images;
    const ImageId backdrop = NoiseBackdrop(images, W, H);
    std::vector<std::uint32_t> sprite(41 * 29);
    for (std::size_t i = 0; i < sprite.size(); ++i) {
      const std::uint32_t alpha = i % 11 == 0 ? 0 : i % 7 == 0 ? 255 : std::uint32_t(i * 37 % 256);
      sprite[i] = (std::uint32_t(i * 2246822519u) & 0xFFFFFF00u) | alpha;
    }
    const ImageId halo = images.Add(41, 29, sprite);
    auto draw = [&](bool told) {
      return DrawnOnce(
          images, W, H, format, told,
          [&](SdlCanvas& canvas) {
            canvas.DrawImage(backdrop, {0, 0}, W / 10.0f, H / 10.0f, 0, {1, 1, 1, 1});
            struct Copy {
              Vec3 at;
              float width, height;
              std::uint32_t tint;
              float alpha;
            };
            for (const Copy& c :
                 {Copy{{-9, 6}, 12.3f, 9.1f, 0xFFFFFF, 1},
                  Copy{{-8, 5}, 8.7f, 6.05f, 0xC59BFF, 0.08f},
                  Copy{{2, 1}, 21.4f, 17.7f, 0x30FF80, 1}, Copy{{3, 0}, 18, 13, 0xFFFFFF, 0.5f},
                  Copy{{9, -6}, 7.2f, 6.6f, 0xFF2010, 0.7f},
                  Copy{{-15.5f, -9}, 9, 9, 0xC59BFF, 0.3f},
                  Copy{{-4, -7}, 2.5f, 2.1f, 0x80C0FF, 0.9f}}) {
              canvas.DrawImage(halo, c.at, c.width, c.height, 0, Color::Rgb(c.tint, c.alpha));
              canvas.DrawImage(halo, c.at + Vec3{1, 1}, 4, 3, 25, Color::Rgb(0xFFFFFF));
            }
          },
          RetainedFrame::MAX_THREADS);
    };
    EXPECT_EQ(draw(true), draw(false));
  }
}

// A frame fully covered (the fader at its darkest) shows only the cover; what lies under it
// gets its copies made then, so the next frame that shows it already looks as settled frames
// do, and a cover that turns translucent shows what is under it again.
TEST(SdlCanvasCopies, AHiddenFrameShowsTheCoverAndReadiesWhatItHides) {
  constexpr int SIZE = 64;
  class Cover : public Drawable {
   public:
    bool covers = true;
    void Draw(Canvas& canvas) override {
      canvas.FillRect({0, 0}, 100, 100, 0, Color::Rgb(0x07090C, covers ? 1 : 0.5f));
    }
    bool CoversView() const override { return covers; }
  };
  ImageStore images;
  const std::vector<std::uint32_t> disc = SoftDisc();
  const ImageId image = images.Add(32, 32, disc);
  // Frames of a world with the tinted disc drawn at another size, the first `covered` of them
  // under the cover.
  auto frames = [&](int count, int covered) {
    World world;
    world.mainCamera.orthographicSize = SIZE / 20.0f;  // 10 pixels per unit
    world.CreateObject("disc")->AddComponent<Sketch>([&](Canvas& canvas) {
      canvas.DrawImage(image, {0, 0}, 4.4f, 4.4f, 0, Color::Rgb(0x40C080));
      canvas.DrawText("7", {0, 0}, 1, Color::Rgb(0xFFFFFF));
    });
    GameObject* top = world.CreateObject("cover");
    top->SetPosition({0, 0, -1});
    Cover* cover = top->AddComponent<Cover>();
    const SoftwareTarget target(SIZE, SIZE);
    std::vector<std::vector<std::uint32_t>> shots;
    {
      SdlCanvas canvas(target.renderer, images, target.surface);
      Renderer drawer;
      for (int i = 0; i < count; ++i) {
        cover->covers = i < covered;
        drawer.Draw(world, canvas, SIZE, SIZE);
        SDL_RenderFlush(target.renderer);
        const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
        shots.emplace_back(p, p + SIZE * SIZE);
      }
    }
    return shots;
  };
  const auto prepared = frames(2, 1);
  EXPECT_EQ(prepared[0], std::vector<std::uint32_t>(SIZE * SIZE, 0xFF07090Cu)) << "only the cover";
  const auto settled = frames(8, 0);
  EXPECT_EQ(prepared[1], settled.back());
  EXPECT_NE(prepared[1], settled.front()) << "the disc was not drawn from a copy";
}

// Frames of a software canvas that keeps its target's pixels, as a window's does: a soft disc
// drawn at a chosen size and a small painted square, each when asked.
class CanvasFrames : public testing::Test {
 protected:
  static constexpr int SIZE = 192;
  void SetUp() override {
    const std::vector<std::uint32_t> disc = SoftDisc();
    disc_ = images_.Add(32, 32, disc);
    const auto square = [](int& paints, std::uint32_t rgba) {
      return [&paints, rgba](int first, int end, std::uint32_t* out) {
        ++paints;
        std::fill(out, out + (end - first) * 8, rgba);
      };
    };
    square_ = images_.AddRepaintable(8, 8, true, square(squarePaints_, 0xE0402000u | 255));
    steady_ = images_.AddRepaintable(8, 8, true, square(steadyPaints_, 0x20E04000u | 255));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    canvas_.emplace(renderer_, images_, surface_);
    CameraState camera;
    camera.orthographicSize = SIZE / 20.0f;  // 10 pixels per unit
    canvas_->SetView(camera, 1, SIZE, SIZE);
  }
  void TearDown() override {
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // One frame with the disc `across` units wide (none at 0) and the square when asked; the
  // steady square is in every frame. Its pixels.
  std::vector<std::uint32_t> Frame(float across, bool square = false) {
    canvas_->BeginFrame({0, 0, 0, 1});
    canvas_->DrawImage(steady_, {-2.4f, -2.4f}, 0.8f, 0.8f, 0, Color::Rgb(0xFFFFFF));
    if (across > 0) {
      canvas_->DrawImage(disc_, {0, 0}, across, across, 0, Color::Rgb(0x40C080));
    }
    if (square) {
      canvas_->DrawImage(square_, {2.4f, 2.4f}, 0.8f, 0.8f, 0, Color::Rgb(0xFFFFFF));
    }
    canvas_->EndFrame();
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
    return {p, p + SIZE * SIZE};
  }

  ImageStore images_;
  ImageId disc_, square_, steady_;
  int squarePaints_ = 0, steadyPaints_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<SdlCanvas> canvas_;
};

// A large size that changes every frame (a halo growing as a boss winds up) comes back again
// and again, but never in frames in a row: it stays with SDL's scaling instead of filling the
// cache with copies; drawn in frames in a row it gets its copy. A small one (a rolling ball's
// band) gets its copy either way.
TEST_F(CanvasFrames, ALargeCopyIsMadeOnlyForASizeDrawnInFramesInARow) {
  struct Case {
    const char* what;
    float across, between;
    bool copiedWithGaps;
  };
  for (const Case& c : {Case{"large", 14, 13, false}, Case{"small", 4.4f, 3, true}}) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint32_t> first = Frame(c.across);
    std::vector<std::uint32_t> later;
    for (int i = 0; i < 8; ++i) {
      Frame(c.between);
      later = Frame(c.across);
    }
    EXPECT_EQ(later != first, c.copiedWithGaps) << "drawn every other frame";
    for (int i = 0; i < 6; ++i) {
      later = Frame(c.across);
    }
    EXPECT_TRUE(later != first) << "drawn frame after frame, it got no copy";
  }
}

// What no frame draws for a while (a scene left behind) is let go: a copy is made again and an
// image's texture uploaded (painted) again when it comes back. What every frame draws stays.
TEST_F(CanvasFrames, WhatNoFrameDrawsForAWhileIsLetGo) {
  const std::vector<std::uint32_t> first = Frame(4.4f, true);
  std::vector<std::uint32_t> settled;
  for (int i = 0; i < 6; ++i) {
    settled = Frame(4.4f, true);
  }
  ASSERT_TRUE(settled != first) << "the disc was not drawn from a copy";
  EXPECT_EQ(squarePaints_, 1);
  for (std::uint64_t i = 0; i < SdlCanvas::KEEP_UNDRAWN_FRAMES / 2; ++i) {
    Frame(0);
  }
  EXPECT_TRUE(Frame(4.4f, true) == settled) << "let go too soon";
  for (std::uint64_t i = 0; i < SdlCanvas::KEEP_UNDRAWN_FRAMES + SdlCanvas::UNDRAWN_SWEEP_FRAMES;
       ++i) {
    Frame(0);
  }
  EXPECT_TRUE(Frame(4.4f, true) == first) << "the copy outlived its scene";
  EXPECT_EQ(squarePaints_, 2) << "the texture outlived its scene";
  EXPECT_EQ(steadyPaints_, 1) << "an image drawn every frame was let go";
}

// An image let go while a frame is recorded (an old level's board, as the next level's is
// made) goes at once when the frame has not drawn it, so two boards are never held together;
// one the frame has drawn stays until the frame is shown, and is shown.
TEST_F(CanvasFrames, AnImageLetGoMidFrameGoesAtOnceUnlessTheFrameDrewIt) {
  Frame(0, true);
  canvas_->BeginFrame({0, 0, 0, 1});
  int before = SDL_GetNumAllocations();
  canvas_->ReleaseImage(square_);
  EXPECT_LT(SDL_GetNumAllocations(), before) << "kept until the frame was shown";
  canvas_->EndFrame();

  const ImageId yellow = images_.Add(8, 8, std::vector<std::uint32_t>(64, 0xFFFF00FFu));
  canvas_->BeginFrame({0, 0, 0, 1});
  canvas_->DrawImage(yellow, {2.4f, 2.4f}, 0.8f, 0.8f, 0, Color::Rgb(0xFFFFFF));
  before = SDL_GetNumAllocations();
  canvas_->ReleaseImage(yellow);
  EXPECT_EQ(SDL_GetNumAllocations(), before) << "gone before the frame that draws it was shown";
  canvas_->EndFrame();
  SDL_RenderFlush(renderer_);
  EXPECT_EQ(static_cast<const std::uint32_t*>(surface_->pixels)[72 * SIZE + 120], 0xFFFFFF00u);
}

// A repaintable image got ready ahead is painted into its texture on a helper thread from the
// end of the frame: its first draw looks like that of one painted as it is drawn, and it is
// painted once. Got ready again in a hidden frame, it is waited for there. A painting stopped
// half-way (another image got ready) leaves nothing half-painted: the image is painted as usual
// when drawn. The canvas goes with a painting under way.
TEST_F(CanvasFrames, AnImageGotReadyAheadDrawsLikeOnePaintedWhenDrawn) {
  // Bands of a gradient, each slow enough that the calls below come before it is done.
  const auto gradient = [this](int height, std::atomic<int>& paints) {
    return images_.AddRepaintable(
        8, height, true, [&paints](int first, int end, std::uint32_t* out) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          for (int y = first; y < end; ++y) {
            for (int x = 0; x < 8; ++x) {
              *out++ = std::uint32_t(x * 32) << 24 | std::uint32_t(y * 32 % 256) << 16 | 0x80FFu;
            }
          }
          ++paints;
        });
  };
  const auto drawnFrame = [&](ImageId image) {
    canvas_->BeginFrame({0, 0, 0, 1});
    canvas_->DrawImage(image, {2.4f, 2.4f}, 0.8f, 0.8f, 0, Color::Rgb(0xFFFFFF));
    canvas_->EndFrame();
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
    return std::vector<std::uint32_t>(p, p + SIZE * SIZE);
  };
  const auto readied = [&](std::initializer_list<ImageId> images) {
    canvas_->BeginFrame({0, 0, 0, 1});
    for (const ImageId image : images) {
      canvas_->PrepareImage(image);
    }
    canvas_->EndFrame();
  };
  std::atomic<int> paintedPaints = 0, aheadPaints = 0, stoppedPaints = 0, otherPaints = 0;
  const std::vector<std::uint32_t> expected = drawnFrame(gradient(8, paintedPaints));
  Frame(0);

  const ImageId ahead = gradient(8, aheadPaints);
  readied({ahead});
  EXPECT_EQ(drawnFrame(ahead), expected);
  EXPECT_EQ(aheadPaints, 1);

  const ImageId hidden = gradient(8, otherPaints);
  readied({hidden});
  canvas_->BeginFrame({0, 0, 0, 1});
  canvas_->SetPreparing(true);
  canvas_->PrepareImage(hidden);
  EXPECT_EQ(otherPaints, 1) << "a hidden frame did not wait for it";
  canvas_->SetPreparing(false);
  canvas_->EndFrame();

  const ImageId stopped = gradient(2000, stoppedPaints);  // four bands
  readied({stopped});
  readied({gradient(8, otherPaints)});
  const int stoppedAt = stoppedPaints;
  EXPECT_LT(stoppedAt, 4) << "not stopped";
  canvas_->BeginFrame({0, 0, 0, 1});
  canvas_->DrawImage(stopped, {0, 0}, 0.8f, 200, 0, Color::Rgb(0xFFFFFF));
  canvas_->EndFrame();
  EXPECT_EQ(stoppedPaints, stoppedAt + 4) << "not painted whole when drawn";

  readied({gradient(2000, otherPaints)});
  canvas_.reset();
}

// A rendered string is kept as its glyphs' coverage, which every colour it is drawn in shares;
// a colour's texture goes with the first frame that does not draw it. Drawn again, in either
// colour and in any order, the string looks as a canvas drawing it for the first time draws it.
TEST_F(CanvasFrames, TextInAnyColourLooksAsWhenFirstDrawn) {
  const Color gold = Color::Rgb(0xFFE060), shadow = Color::Rgb(0x1A1233, 0.6f);
  auto text = [](SdlCanvas& canvas, Color colour) {
    canvas.DrawText("Three hit!", {0.3f, 0.2f}, 2, colour);
  };
  auto firstTime = [&](Color colour) {
    return DrawnOnce(images_, SIZE, SIZE, SDL_PIXELFORMAT_ARGB8888, true,
                     [&](SdlCanvas& canvas) { text(canvas, colour); });
  };
  auto frame = [&](std::optional<Color> colour) {
    canvas_->BeginFrame({0, 0, 0, 1});
    if (colour) {
      text(*canvas_, *colour);
    }
    canvas_->EndFrame();
    SDL_RenderFlush(renderer_);
    const auto* p = static_cast<const std::uint32_t*>(surface_->pixels);
    return std::vector<std::uint32_t>(p, p + SIZE * SIZE);
  };
  const std::vector<std::uint32_t> goldFirst = firstTime(gold), shadowFirst = firstTime(shadow);
  ASSERT_NE(goldFirst, shadowFirst);
  EXPECT_EQ(frame(gold), goldFirst);
  EXPECT_EQ(frame(gold), goldFirst);
  EXPECT_EQ(frame(shadow), shadowFirst) << "another colour of the same string";
  frame(std::nullopt);
  const int held = SDL_GetNumAllocations();
  frame(std::nullopt);
  EXPECT_LT(SDL_GetNumAllocations(), held) << "a colour no frame draws is still held";
  EXPECT_EQ(frame(gold), goldFirst) << "made again from the coverage";
  EXPECT_EQ(frame(shadow), shadowFirst);
}

// Text and images off the view are skipped; what reaches into it from any side must still be
// drawn whole. The small view is the middle of the large one, pixel for pixel.
TEST(SdlCanvasCopies, WhatReachesIntoTheViewIsDrawnLikeInALargerOne) {
  ImageStore images;
  std::vector<std::uint32_t> ramp(64);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    ramp[i] = 0x20C06000u | std::uint32_t(i * 4);
  }
  const ImageId square = images.Add(8, 8, ramp);
  auto draw = [&](int size) {
    const SoftwareTarget target(size, size);
    std::vector<std::uint32_t> pixels;
    {
      SdlCanvas canvas(target.renderer, images, target.surface);
      CameraState camera;
      camera.orthographicSize = size / 20.0f;  // 10 pixels per unit
      canvas.SetView(camera, 1, size, size);
      canvas.BeginFrame({0, 0, 0, 1});
      // Each straddles one edge of a 64-pixel view: 3.2 units from its middle.
      const Vec3 edges[] = {{-3.6f, 0.3f}, {3.5f, -0.4f}, {0.2f, 3.55f}, {-0.5f, -3.6f}};
      for (const Vec3& at : edges) {
        canvas.DrawText("Level 12", at, 0.6f, Color::Rgb(0xFFE060), TextAlign::Center);
        // At its own size: SDL scales what it cuts at the view's edge a little differently.
        canvas.DrawImage(square, at * 0.98f, 0.8f, 0.8f, 0, {1, 1, 1, 1});
      }
      canvas.DrawText("Right", {3.1f, 1.5f}, 0.5f, Color::Rgb(0x80FFFF), TextAlign::Left);
      canvas.DrawText("Left", {-3.1f, -1.5f}, 0.5f, Color::Rgb(0x80FFFF), TextAlign::Right);
      canvas.EndFrame();
      SDL_RenderFlush(target.renderer);
      const int from = (size - 64) / 2;
      const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
      for (int y = from; y < from + 64; ++y) {
        pixels.insert(pixels.end(), p + std::size_t(y) * size + from,
                      p + std::size_t(y) * size + from + 64);
      }
    }
    return pixels;
  };
  EXPECT_EQ(draw(64), draw(192));
}

// ---- the image store ------------------------------------------------------------------------

// A wide line's rows are worked out once while it stays put: an opaque line fills its
// overlapping joins once, and drawn again in place after it moved, any line looks as it did.
TEST(SdlCanvasCopies, WideLinesLookTheSameWhenKeptOrJoined) {
  TenPixelCanvas view(200, 200);
  auto& [target, images, canvas] = view;
  const std::vector<Vec3> zigzag{{-8, -8}, {-3, 6}, {1, -6}, {5, 7}, {8.3f, -2.7f}};
  std::vector<Vec3> moved;
  for (const Vec3& p : zigzag) {
    moved.push_back(p + Vec3(0.35f, 0.2f));
  }
  auto frame = [&](const std::function<void()>& draw) {
    canvas.Clear({0.1f, 0.2f, 0.3f, 1});
    draw();
    SDL_RenderFlush(target.renderer);
    const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
    return std::vector<std::uint32_t>(p, p + 200 * 200);
  };
  for (const Color color : {Color::Rgb(0xC9A46A), Color::Rgb(0x40A0FF, 0.5f)}) {
    SCOPED_TRACE(color.a);
    const auto line = [&](const std::vector<Vec3>& points) {
      return [&, points] { canvas.DrawPolyline(points, 3, color); };
    };
    const std::vector<std::uint32_t> first = frame(line(zigzag));
    EXPECT_NE(frame(line(moved)), first);
    EXPECT_EQ(frame(line(zigzag)), first) << "drawn again in place";
    if (color.a >= 1) {
      EXPECT_EQ(frame([&] {
                  for (std::size_t i = 1; i < zigzag.size(); ++i) {
                    canvas.DrawPolyline({zigzag[i - 1], zigzag[i]}, 3, color);
                  }
                }),
                first)
          << "segment by segment";
    }
  }
}

// A large outline's rows are worked out once while it stays put, with or without a cover left
// out of it: drawn again in place it looks as it did, moved it does not.
TEST(SdlCanvasCopies, ShapesLookTheSameWhenKeptOrMoved) {
  TenPixelCanvas view(200, 200);
  auto& [target, images, canvas] = view;
  auto box = [](Vec3 c, float r) {
    return std::vector<Vec3>{c + Vec3(-r, -r), c + Vec3(r, -r * 0.8f), c + Vec3(r * 0.9f, r),
                             c + Vec3(-r, r * 0.7f)};
  };
  auto frame = [&](Vec3 at) {
    canvas.Clear({0.1f, 0.2f, 0.3f, 1});
    canvas.FillPolygon(box(at, 6), Color::Rgb(0xC9A46A));
    canvas.FillPolygonUnder(box(at + Vec3(0.4f, -0.6f), 7), box(at, 5),
                            Color::Rgb(0x000000, 0.35f));
    canvas.FillPolygon(box(at, 5), Color::Rgb(0x40A0FF, 0.5f));
    SDL_RenderFlush(target.renderer);
    const auto* p = static_cast<const std::uint32_t*>(target.surface->pixels);
    return std::vector<std::uint32_t>(p, p + 200 * 200);
  };
  const std::vector<std::uint32_t> first = frame({0, 0});
  EXPECT_EQ(frame({0, 0}), first) << "drawn again in place";
  const std::vector<std::uint32_t> moved = frame({0.35f, 0.2f});
  EXPECT_NE(moved, first);
  EXPECT_EQ(frame({0, 0}), first) << "back in place";
  EXPECT_EQ(frame({0.35f, 0.2f}), moved);
}

// Canvases handed one store share its art (a window and a screenshot); another store paints
// its own, and a picture that does not fit its size is refused.
TEST(ImageStore, CanvasesOfOneStoreShareItsArt) {
  ImageStore one, other;
  NullCanvas a(one), b(one), c(other);
  EXPECT_EQ(&BallArt::For(a), &BallArt::For(b));
  EXPECT_NE(&BallArt::For(a), &BallArt::For(c));
  EXPECT_NE(one.Find(BallArt::For(a).highlight), nullptr);
  LogCapture log;
  EXPECT_FALSE(a.CreateImage(2, 2, {0xFFFFFFFFu}).Valid());
  EXPECT_EQ(log.messages.size(), 1u);
}

// An image released behind a canvas's back and its slot given a new image: the canvas draws
// the new one, not its copy of the old.
TEST(ImageStore, AReusedSlotDrawsItsNewImage) {
  TenPixelCanvas view(8, 8);
  auto& [target, images, canvas] = view;
  auto middle = [&](ImageId image) {
    canvas.Clear({0, 0, 0, 1});
    canvas.DrawImage(image, {0, 0}, 0.8f, 0.8f, 0, {1, 1, 1, 1});
    SDL_RenderFlush(target.renderer);
    return static_cast<const std::uint32_t*>(target.surface->pixels)[4 * 8 + 4];
  };
  const ImageId red = images.Add(8, 8, std::vector<std::uint32_t>(64, 0xFF0000FFu));
  EXPECT_EQ(middle(red), 0xFFFF0000u);
  images.Release(red);
  EXPECT_EQ(middle(red), 0xFF000000u) << "a released image still draws";
  const ImageId green = images.Add(8, 8, std::vector<std::uint32_t>(64, 0x00FF00FFu));
  ASSERT_EQ(green.id, red.id);
  EXPECT_EQ(middle(green), 0xFF00FF00u);
}

TEST_F(OffscreenRender, TextShowsAroundItsPosition) {
  Add([](Canvas& c) { c.DrawText("HI", {0, 0}, 3, {1, 1, 1, 1}); });
  const OffscreenImage image = Render();
  int lit = 0;
  for (int y = 80; y < 120; ++y) {
    for (int x = 20; x < 80; ++x) {
      lit += Split(image.At(x, y)).r > 200;
    }
  }
  EXPECT_GT(lit, 50) << "no text drawn (is fonts-dejavu-core installed?)";
  ExpectNear(image.At(50, 150), BACKDROP, "far below the text");
}

TEST(GameFont, FontconfigFindsTheInterfaceFace) {
  const std::filesystem::path file = FindFontFile("DejaVu Sans:bold");
  EXPECT_EQ(file.filename(), "DejaVuSans-Bold.ttf") << "is fonts-dejavu-core installed?";
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

// A system without fonts: the canvas says so once and draws everything but text.
TEST(GameFont, NoFontInstalledTurnsTextOffWithOneMessage) {
  const TempDir dir;
  WriteText(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  ASSERT_EQ(setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1), 0);
  EXPECT_EQ(FindFontFile("DejaVu Sans:bold"), "");

  const SoftwareTarget target(64, 64);
  ASSERT_NE(target.renderer, nullptr);
  LogCapture log;
  ImageStore images;
  SdlCanvas canvas(target.renderer, images);
  EXPECT_FALSE(canvas.HasFont());
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find("no font for \"DejaVu Sans:bold\""), std::string::npos)
      << log.messages[0];
  canvas.DrawText("HI", {0, 0}, 3, {1, 1, 1, 1});
  EXPECT_GT(canvas.MeasureText("HI", 3), 0);
  unsetenv("FONTCONFIG_FILE");
}

// A font file that is missing, empty, a folder or no font at all turns text off with one
// message naming it; the rest is drawn.
TEST(GameFont, AnUnreadableFontFileTurnsTextOffWithOneMessage) {
  const TempDir dir;
  WriteText(dir / "empty.ttf", "");
  WriteText(dir / "notes.ttf", "not a font at all");
  std::filesystem::create_directory(dir / "folder.ttf");
  const SoftwareTarget target(64, 64);
  ASSERT_NE(target.renderer, nullptr);
  for (const char* name : {"missing.ttf", "empty.ttf", "notes.ttf", "folder.ttf"}) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    LogCapture log;
    ImageStore images;
    SdlCanvas canvas(target.renderer, images, nullptr, file);
    EXPECT_FALSE(canvas.HasFont());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find("cannot open " + file), std::string::npos) << log.messages[0];
    canvas.DrawText("HI", {0, 0}, 3, {1, 1, 1, 1});
  }
}

TEST_F(OffscreenRender, PngHoldsTheSameFrame) {
  Add([](Canvas& c) { c.FillRect({-2.5f, 5}, 3, 3, 0, RED); });
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("orb_render_" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(RenderToPng(world, images, 100, 200, file.string(), &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 100);
  EXPECT_EQ(rgba->h, 200);
  const OffscreenImage image = Render();
  for (const auto& [x, y] : {std::pair{25, 50}, std::pair{0, 0}, std::pair{99, 199}}) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[x], image.At(x, y));
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  std::filesystem::remove(file);
}

TEST_F(OffscreenRender, RefusesBadSizesAndPaths) {
  OffscreenImage image;
  std::string error;
  EXPECT_FALSE(RenderOffscreen(world, images, 0, 200, image, &error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  EXPECT_FALSE(RenderToPng(world, images, 100, 200, "/nonexistent-folder/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// ---- the game's look ------------------------------------------------------------------------

GameObject* AddBall(World& world, SphereType type, Vec3 at) {
  GameObject* obj = world.CreateObject("ball");
  obj->AddComponent<Sphere>()->type = type;
  obj->AddComponent<BallView>();
  obj->SetPosition(at);
  return obj;
}

TEST_F(OffscreenRender, BallsShowTheirColorAndSymbolsWhenAsked) {
  // 2 pixels per world unit would be too coarse: look closely.
  world.mainCamera.orthographicSize = 1;  // 100 pixels per unit
  AddBall(world, SphereType::Sphere1, {-0.25f, 0.5f, 0});
  AddBall(world, SphereType::Sphere3, {-0.25f, -0.5f, 0});
  const OffscreenImage plain = Render();
  // Lower right of the centre: the body colour, away from highlight, band and symbol.
  auto body = [&](const OffscreenImage& image, float y) {
    return Split(image.At(50 - 25 + 8, 100 - int(y * 100) + 8));
  };
  const Rgba vermillion = body(plain, 0.5f), blue = body(plain, -0.5f);
  EXPECT_GT(vermillion.r, vermillion.b + 60);
  EXPECT_GT(blue.b, blue.r + 60);

  ColorSymbols::enabled = true;
  const OffscreenImage marked = Render();
  ColorSymbols::enabled = false;
  // The vermillion ball's triangle is white at its middle.
  const Rgba centre = Split(marked.At(25, 50));
  EXPECT_GT(centre.r + centre.g + centre.b, 3 * 220);
  EXPECT_NE(Split(plain.At(25, 50)).g, centre.g);
}

TEST_F(OffscreenRender, BoardCutsADarkGrooveAlongThePath) {
  GameObject* set = world.CreateObject("paths");
  world.CreateObject("path", set)->AddComponent<PathComponent>()->controlPoints = {
      {-6, 2, 0}, {-2, 2, 0}, {2, 2, 0}, {6, 2, 0}};
  set->AddComponent<Paths>();
  world.CreateObject("board")->AddComponent<BoardView>(0);
  const OffscreenImage image = Render();
  auto brightness = [&](int x, int y) {
    const Rgba p = Split(image.At(x, y));
    return p.r + p.g + p.b;
  };
  // The board well away from the path, on average (tile joints are dark too).
  int board = 0, count = 0;
  for (int y = 130; y < 150; ++y) {
    for (int x = 10; x < 90; ++x) {
      board += brightness(x, y);
      ++count;
    }
  }
  board /= count;
  // On the centre line (y = 2: pixel row 80).
  EXPECT_LT(brightness(50, 80), board - 60);
  EXPECT_LT(brightness(30, 80), board - 60);
}

TEST(ScreenFitting, BarsHideTheMarginsOfAWideScreen) {
  World world;
  ImageStore images;
  world.screenWidth = 150;  // 4:3, wider than the design: margins at both sides
  world.screenHeight = 200;
  AddScreenFitting(world);
  world.CreateObject("board")->AddComponent<Sketch>([](Canvas& c) {
    c.FillRect({0, 0}, 40, 40, 0, GREEN);
  });
  world.Step();
  // The design area is 10.8 of the 14.4 units shown: 112.5 of the 150 pixels.
  EXPECT_NEAR(world.mainCamera.orthographicSize, 9.6f, 1e-4);
  OffscreenImage image;
  ASSERT_TRUE(RenderOffscreen(world, images, 150, 200, image));
  const Color bar = Color::Rgb(0x07090C);
  ExpectNear(image.At(5, 100), bar, "left margin");
  ExpectNear(image.At(144, 100), bar, "right margin");
  ExpectNear(image.At(22, 100), GREEN, "just inside the design area");
  ExpectNear(image.At(75, 2), GREEN, "top of the design area");
}

// ---- the window ------------------------------------------------------------------------------

// Pushes SDL events from inside the frame loop, as a user would, each once the world has
// seen the one before, and records what the world saw of them.
class EventScript : public Behaviour {
 public:
  std::vector<std::string> seen;
  void Update() override {
    const Input& in = world().input;
    SDL_Event e{};
    if (stage_ == 0) {
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 30;
      e.button.y = 40;
      SDL_PushEvent(&e);
      stage_ = 1;
    } else if (stage_ == 1 && in.PointerPressedThisFrame()) {
      seen.push_back("down " + std::to_string(int(in.PointerScreen().x)) + "," +
                     std::to_string(int(in.PointerScreen().y)));
      e.type = SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = 31;
      e.button.y = 41;
      SDL_PushEvent(&e);
      stage_ = 2;
    } else if (stage_ == 2 && in.PointerReleasedThisFrame()) {
      seen.push_back("up " + std::to_string(int(in.PointerScreen().x)));
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&e);
      e.key.keysym.sym = SDLK_PAGEDOWN;
      SDL_PushEvent(&e);
      SDL_Event wheel{};
      wheel.type = SDL_MOUSEWHEEL;
      wheel.wheel.y = 2;
      wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      SDL_PushEvent(&wheel);
      stage_ = 3;
    } else if (stage_ == 3 && in.BackPressed()) {
      std::string got = "back";
      if (in.KeyPressed(Input::Key::PageDown)) {
        got += ", page down";
      }
      got += ", wheel " + std::to_string(int(in.WheelNotches()));
      seen.push_back(got);
      Application::Quit();
      stage_ = 4;
    }
  }

 private:
  int stage_ = 0;
};

TEST(Window, RunsTheWorldWithInputUntilTheGameQuits) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  ImageStore images;
  auto* script = world.CreateObject("script")->AddComponent<EventScript>();
  RunOptions options;
  options.width = 270;
  options.height = 480;
  options.maxFrames = 600;
  RunStats stats;
  EXPECT_EQ(RunWindowed(world, images, options, &stats), 0);
  const std::vector<std::string> expected = {"down 30,40", "up 31", "back, page down, wheel 2"};
  EXPECT_EQ(script->seen, expected);
  // The quit ends the run at once, long before the frame limit.
  EXPECT_LT(stats.steps, 100);
  EXPECT_EQ(world.FrameCount(), stats.steps);
  EXPECT_GE(stats.frameMs.size(), 1u);
  EXPECT_GT(stats.startupMs, 0);
  EXPECT_GT(stats.peakMemoryKb, 0);
  EXPECT_EQ(world.screenWidth, 270);
  EXPECT_EQ(world.screenHeight, 480);
}

TEST(Window, StopsAtTheFrameLimitAndAScreenshotStillWorks) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  ImageStore images;
  world.CreateObject("red")->AddComponent<Sketch>([](Canvas& c) {
    c.FillRect({0, 0}, 30, 30, 0, RED);
  });
  RunOptions options;
  options.maxFrames = 5;
  RunStats stats;
  EXPECT_EQ(RunWindowed(world, images, options, &stats), 0);
  EXPECT_EQ(stats.steps, 5);
  EXPECT_EQ(world.FrameCount(), 5);
  EXPECT_NE(stats.Format().find("peak memory"), std::string::npos);

  OffscreenImage image;
  ASSERT_TRUE(RenderOffscreen(world, images, 54, 96, image));
  ExpectNear(image.At(27, 48), RED, "after the window closed");
}

// The helper's work is done before the first step, however long it takes; the work that waits
// for the first frame is done once, right after it.
TEST(Window, PreparesBeforeTheFirstStepAndFollowsUpAfterTheFirstFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  World world;
  ImageStore images;
  std::atomic<bool> prepared = false;
  std::vector<bool> preparedAtStep;
  std::vector<std::int64_t> followUpFrames;
  RunOptions options;
  options.maxFrames = 5;
  options.prepare = [&prepared] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    prepared = true;
  };
  options.beforeStep = [&](World&) { preparedAtStep.push_back(prepared); };
  options.afterFirstFrame = [&] { followUpFrames.push_back(world.FrameCount()); };
  RunStats stats;
  ASSERT_EQ(RunWindowed(world, images, options, &stats), 0);
  EXPECT_EQ(preparedAtStep, std::vector<bool>(5, true));
  EXPECT_EQ(followUpFrames, std::vector<std::int64_t>{1});
  EXPECT_GE(stats.frameMs.size(), 1u);
}

// The empty compose table stands in only while the window opens: the game (and any program it
// starts) sees the environment as the player left it.
TEST(Window, LeavesTheComposeSettingAsItFoundIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (const char* players : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
    if (players) {
      setenv("XCOMPOSEFILE", players, 1);
    } else {
      unsetenv("XCOMPOSEFILE");
    }
    World world;
    ImageStore images;
    std::vector<std::string> seen;
    RunOptions options;
    options.maxFrames = 2;
    options.beforeStep = [&seen](World&) {
      const char* value = std::getenv("XCOMPOSEFILE");
      seen.push_back(value ? value : "(unset)");
    };
    ASSERT_EQ(RunWindowed(world, images, options), 0);
    const std::string expected = players ? players : "(unset)";
    EXPECT_EQ(seen, std::vector<std::string>(2, expected));
    const char* after = std::getenv("XCOMPOSEFILE");
    EXPECT_EQ(after ? std::string(after) : "(unset)", expected);
  }
  unsetenv("XCOMPOSEFILE");
}

TEST(RunStats, PercentilesByNearestRank) {
  RunStats stats;
  EXPECT_EQ(stats.PercentileMs(50), 0);
  for (int i = 100; i >= 1; --i) {
    stats.frameMs.push_back(i);
  }
  EXPECT_EQ(stats.PercentileMs(50), 50);
  EXPECT_EQ(stats.PercentileMs(99), 99);
  EXPECT_EQ(stats.PercentileMs(100), 100);
}

// The slowest frame of play leaves out only the frames that paint the art and the first
// board: a slow frame later counts, however late.
TEST(RunStats, SlowestAfterStartUpLeavesOutOnlyTheFirstFrames) {
  RunStats stats;
  stats.frameMs.assign(RunStats::START_UP_FRAMES, 1);
  EXPECT_EQ(stats.SlowestAfterStartUpMs(), 0) << "no frame of play yet";
  stats.frameMs.front() = 58;
  stats.frameMs.insert(stats.frameMs.end(), {2, 9, 3});
  EXPECT_EQ(stats.SlowestAfterStartUpMs(), 9);
  EXPECT_EQ(stats.PercentileMs(100), 58);
  EXPECT_NE(stats.Format().find("max 58.00 ms (9.00 ms after the first 10 frames)"),
            std::string::npos)
      << stats.Format();
}

}  // namespace
