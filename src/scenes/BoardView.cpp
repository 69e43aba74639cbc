#include "scenes/BoardView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/PixelArt.h"
#include "session/BackgroundChanger.h"
#include "session/SpriteDisplay.h"
#include "shell/LevelController.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float LIP = 0.07f;           // the raised rim along each side of the groove
constexpr float SHADOW_REACH = 0.22f;  // how far the rim's shadow falls on the board
constexpr float HOLE_RADIUS = BoardView::HOLE_RADIUS;
constexpr float HOLE_GLOW = BoardView::HOLE_GLOW;
constexpr float ENTRY_RADIUS = 0.5f;
constexpr float HOLE_PULSE_SIZE = 1.8f;
constexpr float HOLE_ALARM_SIZE = 3.2f;  // the glow while a chain is near the hole
// Rows of a band whose distances to the paths are measured at a time.
constexpr int DISTANCE_ROWS = 32;

// Light comes from the upper left (toward the light, y up).
const float LIGHT_X = -0.7071f, LIGHT_Y = 0.7071f;

struct BoardColors {
  Color base, dark, accent;
};
struct BoardLook {
  BoardColors colors;
  float tile;  // tile size in world units; 0 for none
};
const BoardLook LOOKS[BoardView::LOOKS] = {
    {{Color::Rgb(0x2C5560), Color::Rgb(0x173038), Color::Rgb(0x4C8A8F)}, 1.35f},  // teal slate
    {{Color::Rgb(0x7A5637), Color::Rgb(0x4A321F), Color::Rgb(0xA87B4F)}, 0.0f},   // sandstone
    {{Color::Rgb(0x37305E), Color::Rgb(0x1E1A38), Color::Rgb(0x6A5FA8)}, 0.9f},   // night stone
};
// The worlds' colours, in world order.
struct WorldBackdrop {
  const char* name;
  BoardColors colors;
};
const WorldBackdrop WORLD_BACKDROPS[BoardView::BACKDROPS] = {
    {"Backdrop_Slate", LOOKS[0].colors},
    {"Backdrop_Sand", LOOKS[1].colors},
    {"Backdrop_Night", LOOKS[2].colors},
    {"Backdrop_Moss", {Color::Rgb(0x3F5A2E), Color::Rgb(0x1F3317), Color::Rgb(0x7C9A45)}},
    {"Backdrop_Ember", {Color::Rgb(0x6A2A22), Color::Rgb(0x341210), Color::Rgb(0xC0603A)}},
    {"Backdrop_Frost", {Color::Rgb(0x4F6E8E), Color::Rgb(0x223449), Color::Rgb(0xA9CBE6)}},
    {"Backdrop_Rose", {Color::Rgb(0x7A3A5C), Color::Rgb(0x3D1B2E), Color::Rgb(0xD07FA6)}},
    {"Backdrop_Ash", {Color::Rgb(0x4A4A50), Color::Rgb(0x222226), Color::Rgb(0xD4A94A)}},
};

// The part of the board painted into one image: its upper left corner in world units and
// its size in pixels at `ppu` pixels per world unit.
struct BoardArea {
  float left = 0, top = 0;
  int width = 0, height = 0;
  float ppu = 1;

  float X(int px) const { return left + (float(px) + 0.5f) / ppu; }
  float Y(int py) const { return top - (float(py) + 0.5f) / ppu; }
};

std::uint32_t Pack(Color c) {
  return ToByte(c.r) << 24 | ToByte(c.g) << 16 | ToByte(c.b) << 8 | 0xFFu;
}

// The board without paths at a world point: stone with soft mottling, tile joints and a
// vignette toward the edges. `mottle` is low-frequency noise in [0, 1].
Color Backdrop(const BoardColors& look, float tile, float x, float y, float mottle, float pixel) {
  Color c = Mix(look.dark, look.base, 0.55f + 0.45f * mottle);
  if (tile > 0) {
    const float tx = x / tile + 0.5f, ty = y / tile;
    const float cellX = FastFloor(tx), cellY = FastFloor(ty);
    const float fx = tx - cellX, fy = ty - cellY;
    const float joint = std::min({fx, 1 - fx, fy, 1 - fy}) * tile;
    // Each tile its own shade; a bevel lights the tile's upper left edges.
    const float shade = Hash01(std::uint32_t(std::int32_t(cellX) + 1000),
                               std::uint32_t(std::int32_t(cellY) + 1000), 7);
    c = Mix(c, look.accent, shade * 0.12f);
    const float bevel =
        (fx < 0.06f || fy > 0.94f) ? 0.06f : ((fx > 0.94f || fy < 0.06f) ? -0.05f : 0);
    c = Scale(c, 1 + bevel);
    c = Mix(c, Scale(look.dark, 0.7f), EdgeCoverage(joint - 0.025f, pixel) * 0.85f);
  } else {
    // Wind-swept ripples instead of tiles.
    const float ripple = std::sin((y * 1.7f + std::sin(x * 0.6f) * 1.2f + mottle * 2.5f) * PI);
    c = Scale(c, 1 + ripple * 0.035f);
  }
  const float vignette = SmoothStep(0.55f, 1.15f, Length2D(x / 6.5f, y / 12.5f));
  return Scale(c, 1 - 0.45f * vignette);
}

// Runs `paint(first, end)` over bands of the rows [0, rows) on a few threads. Every row is
// worked out from shared inputs alone, so the picture is the same however the rows are shared.
template <class Paint>
void InRowBands(int rows, const Paint& paint) {
  constexpr int MIN_BAND_ROWS = 64;
  constexpr unsigned MAX_THREADS = 8;
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, MAX_THREADS);
  const int bands = std::clamp(rows / MIN_BAND_ROWS, 1, int(cores));
  std::vector<std::thread> helpers;
  for (int band = 1; band < bands; ++band) {
    const int first = rows * band / bands, end = rows * (band + 1) / bands;
    try {
      helpers.emplace_back([&paint, first, end] { paint(first, end); });
    } catch (const std::system_error&) {
      paint(first, end);  // no thread to spare: this band on this one
    }
  }
  paint(0, rows / bands);
  for (std::thread& helper : helpers) {
    helper.join();
  }
}

// Distances of a few rows of pixels to the paths: measured for a band of rows at a time, so a
// screen-sized board never needs a screen-sized table beside its pixels.
struct PathDistances {
  int firstRow = 0;
  std::vector<float> distance;  // world units to the nearest path centre line
  // Direction from that centre point, x and y scaled to ±127.
  std::vector<std::array<std::int8_t, 2>> direction;
};

// Nearest distance of every pixel of the rows [firstRow, endRow) to every path's centre line,
// stamped segment by segment within reach. The segments are taken in the same order whatever
// the rows, so ties go the same way.
void MeasurePaths(const std::array<std::vector<Vec3>, Paths::MAX_PATHS>& paths, int pathCount,
                  const BoardArea& area, int firstRow, int endRow, PathDistances& d) {
  const int width = area.width;
  const float ppu = area.ppu;
  const std::size_t cells = std::size_t(width) * std::size_t(endRow - firstRow);
  d.firstRow = firstRow;
  d.distance.assign(cells, 1e9f);
  d.direction.assign(cells, {});
  const float reach = BoardView::GROOVE_HALF_WIDTH + LIP + SHADOW_REACH;
  for (int path = 0; path < pathCount; ++path) {
    const std::vector<Vec3>& w = paths[std::size_t(path)];
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
      const Vec3 a = w[i], b = w[i + 1];
      const int y0 = std::max(firstRow, int((area.top - std::max(a.y, b.y) - reach) * ppu));
      const int y1 = std::min(endRow - 1, int((area.top - std::min(a.y, b.y) + reach) * ppu) + 1);
      if (y0 > y1) {
        continue;
      }
      const int x0 = std::max(0, int((std::min(a.x, b.x) - reach - area.left) * ppu));
      const int x1 = std::min(width - 1, int((std::max(a.x, b.x) + reach - area.left) * ppu) + 1);
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float inverseLengthSq = 1 / std::max(dx * dx + dy * dy, 1e-9f);
      for (int py = y0; py <= y1; ++py) {
        const float y = area.Y(py);
        for (int px = x0; px <= x1; ++px) {
          const float x = area.X(px);
          const float t = Saturate(((x - a.x) * dx + (y - a.y) * dy) * inverseLengthSq);
          const float ox = x - (a.x + dx * t), oy = y - (a.y + dy * t);
          const float distSq = ox * ox + oy * oy;
          const std::size_t k = std::size_t(py - firstRow) * width + px;
          if (distSq < d.distance[k] * d.distance[k]) {
            const float dist = std::sqrt(distSq);
            const float scale = dist > 1e-6f ? 127 / dist : 0;
            d.distance[k] = dist;
            d.direction[k] = {std::int8_t(ox * scale), std::int8_t(oy * scale)};
          }
        }
      }
    }
  }
}

// The groove at distance `d` from its centre line, `gx, gy` pointing away from it, painted
// over the board colour `board`.
Color Groove(const BoardColors& look, Color board, float d, float gx, float gy, float pixel) {
  const float w = BoardView::GROOVE_HALF_WIDTH;
  const float toLight = gx * LIGHT_X + gy * LIGHT_Y;  // > 0: this side faces the light
  if (d < w + LIP + pixel) {
    const float t = Saturate(d / w);
    // The floor: darker than the board, its wall toward the light in shade, the far wall lit.
    Color floor = Mix(Scale(look.dark, 0.5f), Scale(look.dark, 0.8f), 1 - t * t);
    floor = Scale(floor, 1 - 0.55f * toLight * std::pow(t, 3.0f));
    // The lip: a rounded rim, its inner half facing in and its outer half facing out.
    const float s = Saturate((d - w) / LIP);
    const float facing = -std::cos(PI * s) * toLight;
    Color lip = Scale(Mix(look.base, look.accent, 0.55f), 1.0f + 0.55f * facing);
    Color c = Mix(floor, lip, EdgeCoverage(w - d, pixel));
    return Mix(board, c, EdgeCoverage(d - (w + LIP), pixel));
  }
  // The rim's soft shadow falls away from the light.
  const float away = Saturate(-toLight);
  const float shadow = 0.45f * away * (1 - SmoothStep(0, SHADOW_REACH, d - w - LIP));
  const float occlusion = 0.12f * (1 - SmoothStep(0, SHADOW_REACH, d - w - LIP));
  return Scale(board, 1 - shadow - occlusion);
}

// The end hole: a dark vortex behind a ring of teeth, glowing red.
Color Hole(Color under, float x, float y, float pixel) {
  const float r = Length2D(x, y);
  Color c = under;
  // Red glow on the board around it.
  const float glow = 1 - SmoothStep(HOLE_RADIUS, HOLE_RADIUS + HOLE_GLOW, r);
  c = Mix(c, Color::Rgb(0xE8361C), glow * glow * 0.55f);
  if (r > HOLE_RADIUS + 0.14f) {
    return c;
  }
  const float a = std::atan2(y, x);
  // The rim ring, hot orange.
  const float ring = std::fabs(r - (HOLE_RADIUS + 0.05f)) - 0.07f;
  const Color rim = Mix(Color::Rgb(0xFF7A2A), Color::Rgb(0xFFD36B), Saturate(0.5f - x + y));
  c = Mix(c, rim, EdgeCoverage(ring, pixel));
  if (r < HOLE_RADIUS) {
    // The pit: a spiral swirl into black.
    const float depth = r / HOLE_RADIUS;
    const float swirl = 0.5f + 0.5f * std::sin(a * 3 + std::log(std::max(depth, 0.02f)) * 4);
    Color pit =
        Mix(Color::Rgb(0x050204), Color::Rgb(0x5A0F0A), depth * depth * (0.6f + 0.4f * swirl));
    c = Mix(c, pit, EdgeCoverage(r - (HOLE_RADIUS - 0.02f), pixel));
    // Teeth pointing into the pit.
    constexpr int TEETH = 12;
    const float sector = 2 * PI / TEETH;
    const float local = std::fmod(a + 2 * PI, sector) - sector * 0.5f;
    const float toothLength = 0.16f * (1 - std::fabs(local) / (sector * 0.5f));
    const float tooth = (HOLE_RADIUS - toothLength) - r;
    const Color steel = Mix(Color::Rgb(0x6C7079), Color::Rgb(0xE4E8EE), Saturate(0.5f + local * 3));
    c = Mix(c, steel, EdgeCoverage(tooth, pixel));
  }
  return c;
}

// The entry: a dark tunnel mouth where the balls come out.
Color Entry(Color under, float x, float y) {
  const float r = Length2D(x, y);
  const float dark = 1 - SmoothStep(ENTRY_RADIUS * 0.3f, ENTRY_RADIUS, r);
  return Mix(under, Color::Rgb(0x07080A), dark * 0.85f);
}

// The paths a board is painted with, copied so that the board can be painted again after
// the level's paths are gone.
struct BoardPaths {
  std::array<std::vector<Vec3>, Paths::MAX_PATHS> waypoints;
  int count = 0;
};

BoardPaths CurrentPaths() {
  BoardPaths paths;
  if (const Paths* current = Paths::instance.Get()) {
    paths.waypoints = current->waypoints;
    paths.count = current->Count();
  }
  return paths;
}

// Paints the rows [firstRow, endRow) of a board into `out` (the area's width times that many
// pixels). Every pixel is worked out from its place alone, so a board painted in bands is the
// same as one painted whole.
void PaintBoard(int lookIndex, int backdrop, const BoardPaths& paths, const BoardArea& area,
                int firstRow, int endRow, std::uint32_t* out) {
  const BoardLook& pattern = LOOKS[std::clamp(lookIndex, 0, BoardView::LOOKS - 1)];
  const BoardColors& look = backdrop >= 0 && backdrop < BoardView::BACKDROPS
                                ? WORLD_BACKDROPS[backdrop].colors
                                : pattern.colors;
  const int width = area.width;
  const float pixel = 1 / area.ppu;
  // Mottling is soft: work it out on a coarse grid and blend (each row of pixels reads the
  // grid rows on either side).
  constexpr int GRID = 4;
  const int gw = width / GRID + 2, firstGridRow = firstRow / GRID;
  const int gh = (endRow - 1) / GRID + 2 - firstGridRow;
  std::vector<float> mottle(std::size_t(gw) * gh);
  InRowBands(gh, [&](int firstBandRow, int endBandRow) {
    for (int row = firstBandRow; row < endBandRow; ++row) {
      const int gy = firstGridRow + row;
      for (int gx = 0; gx < gw; ++gx) {
        const float x = area.left + float(gx * GRID) * pixel;
        const float y = area.top - float(gy * GRID) * pixel;
        mottle[std::size_t(row) * gw + gx] =
            FractalNoise(x * 0.45f + 20, y * 0.45f + 20, 4, std::uint32_t(lookIndex) + 3);
      }
    }
  });
  const int pathCount = paths.count;
  std::vector<Vec3> holes, entries;
  for (int i = 0; i < pathCount; ++i) {
    const std::vector<Vec3>& w = paths.waypoints[std::size_t(i)];
    if (w.size() >= 2) {
      entries.push_back(w.front());
      holes.push_back(w.back());
    }
  }

  InRowBands(endRow - firstRow, [&](int firstBandRow, int endBandRow) {
    PathDistances near;
    for (int py = firstRow + firstBandRow; py < firstRow + endBandRow; ++py) {
      if (pathCount > 0 && (py - firstRow - firstBandRow) % DISTANCE_ROWS == 0) {
        MeasurePaths(paths.waypoints, pathCount, area, py,
                     std::min(firstRow + endBandRow, py + DISTANCE_ROWS), near);
      }
      const float y = area.Y(py);
      const int gy = py / GRID - firstGridRow;
      const float fy = float(py % GRID) / GRID;
      for (int px = 0; px < width; ++px) {
        const float x = area.X(px);
        const int gx = px / GRID;
        const float fx = float(px % GRID) / GRID;
        const float* row0 = &mottle[std::size_t(gy) * gw + gx];
        const float* row1 = row0 + gw;
        const float m = (row0[0] * (1 - fx) + row0[1] * fx) * (1 - fy) +
                        (row1[0] * (1 - fx) + row1[1] * fx) * fy;
        Color c = Backdrop(look, pattern.tile, x, y, m, pixel);
        for (const Vec3& e : entries) {
          if (std::fabs(x - e.x) < ENTRY_RADIUS && std::fabs(y - e.y) < ENTRY_RADIUS) {
            c = Entry(c, x - e.x, y - e.y);
          }
        }
        if (!near.distance.empty()) {
          const std::size_t k = std::size_t(py - near.firstRow) * width + px;
          const float d = near.distance[k];
          if (d < BoardView::GROOVE_HALF_WIDTH + LIP + SHADOW_REACH) {
            const auto [gx, gy] = near.direction[k];
            c = Groove(look, c, d, float(gx) / 127, float(gy) / 127, pixel);
          }
        }
        for (const Vec3& h : holes) {
          if (std::fabs(x - h.x) < HOLE_RADIUS + HOLE_GLOW &&
              std::fabs(y - h.y) < HOLE_RADIUS + HOLE_GLOW) {
            c = Hole(c, x - h.x, y - h.y, pixel);
          }
        }
        out[std::size_t(py - firstRow) * width + px] = Pack(c);
      }
    }
  });
}

std::uint64_t Mix64(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Identifies the paths painted into a board.
std::uint64_t PathsKey(const BoardPaths& paths) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < paths.count; ++i) {
    for (const Vec3& p : paths.waypoints[std::size_t(i)]) {
      std::uint32_t bits[2];
      std::memcpy(&bits[0], &p.x, 4);
      std::memcpy(&bits[1], &p.y, 4);
      h = Mix64(h, (std::uint64_t(bits[0]) << 32) | bits[1]);
    }
    h = Mix64(h, 0xABCDEFull + std::uint64_t(i));
  }
  return h;
}

// Identifies a painted board: what it shows and where, at what resolution.
std::uint64_t BoardKey(const BoardPaths& paths, int look, int backdrop, const BoardArea& area) {
  std::uint64_t key =
      Mix64(Mix64(PathsKey(paths), std::uint64_t(look)), std::uint64_t(backdrop + 1));
  for (const float v : {area.left, area.top, area.ppu}) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    key = Mix64(key, bits);
  }
  return Mix64(key, std::uint64_t(area.width) << 32 | std::uint64_t(area.height));
}

struct CachedBoard {
  std::uint64_t key;
  BoardArea area;
  ImageId image;
  bool planned = false;  // painted ahead, not drawn yet
};
// The painted board, kept with the image store and shared by every board view drawing into it.
struct PaintedBoards {
  std::optional<CachedBoard> board;
  // The last board asked for ahead, and in how many draws in a row.
  std::uint64_t plannedKey = 0;
  int plannedDraws = 0;
};

// The visible part of the board at the screen's own resolution, so that the image is copied
// pixel for pixel without scaling. Snapped to whole pixels from the view's centre.
BoardArea VisibleArea(const World& world, float ppu) {
  const CameraState& camera = world.mainCamera;
  const float aspect =
      float(std::max(1, world.screenWidth)) / float(std::max(1, world.screenHeight));
  const float halfHeight = camera.orthographicSize, halfWidth = halfHeight * aspect;
  const float margin = 2 / ppu;
  const float left = std::max(-BoardView::HALF_WIDTH, camera.position.x - halfWidth - margin);
  const float right = std::min(BoardView::HALF_WIDTH, camera.position.x + halfWidth + margin);
  const float top = std::min(BoardView::HALF_HEIGHT, camera.position.y + halfHeight + margin);
  const float bottom = std::max(-BoardView::HALF_HEIGHT, camera.position.y - halfHeight - margin);
  BoardArea area;
  area.ppu = ppu;
  area.left = camera.position.x + std::floor((left - camera.position.x) * ppu) / ppu;
  area.top = camera.position.y + std::ceil((top - camera.position.y) * ppu) / ppu;
  area.width = std::max(1, int(std::ceil((right - area.left) * ppu)));
  area.height = std::max(1, int(std::ceil((area.top - bottom) * ppu)));
  return area;
}

CachedBoard* FindBoard(PaintedBoards& boards, std::uint64_t key) {
  return boards.board && boards.board->key == key ? &*boards.board : nullptr;
}

// Paints a board in place of the one kept: that one (an old level's, or the window's old
// size) is let go first, so two screen-sized boards are never held at once.
CachedBoard& PaintBoardOnce(Canvas& canvas, PaintedBoards& boards, std::uint64_t key, int look,
                            int backdrop, const BoardArea& area, BoardPaths paths) {
  if (boards.board) {
    canvas.ReleaseImage(boards.board->image);
    boards.board.reset();
  }
  // Painted as the canvas copies it, and again when a second canvas (a screenshot) wants it.
  const ImageId image = canvas.Images().AddRepaintable(
      area.width, area.height, true,
      [look, backdrop, paths = std::move(paths), area](int firstRow, int endRow,
                                                       std::uint32_t* rgba) {
        PaintBoard(look, backdrop, paths, area, firstRow, endRow, rgba);
      });
  return boards.board.emplace(CachedBoard{key, area, image});
}

}  // namespace

std::vector<std::string> BoardView::BackdropNames() {
  std::vector<std::string> names;
  for (const WorldBackdrop& backdrop : WORLD_BACKDROPS) {
    names.emplace_back(backdrop.name);
  }
  return names;
}

int BoardView::Backdrop() const {
  const SpriteDisplay* display = gameObject()->GetComponent<SpriteDisplay>();
  if (!display) {
    return -1;
  }
  const std::string* sprite = &display->sprite;
  // A scene loaded during a frame is drawn before its behaviours start: the board takes the
  // backdrop its changer is about to put in, so it is painted once, in the world's colours.
  if (const auto* changer = gameObject()->GetComponent<BackgroundChanger>();
      changer && !changer->HasStarted() && changer->image.Get() == display) {
    if (const std::string* coming = changer->CurrentSprite()) {
      sprite = coming;
    }
  }
  for (int i = 0; i < BACKDROPS; ++i) {
    if (*sprite == WORLD_BACKDROPS[i].name) {
      return i;
    }
  }
  return -1;
}

int BoardView::BackdropOfLevel(int level) {
  // As the board's background changer picks it: the last world that starts at or below it.
  for (int world = BACKDROPS - 1; world > 0; --world) {
    if (LevelController::FirstLevelOf(world) <= level) {
      return world;
    }
  }
  return 0;
}

void BoardView::Prepare(Canvas& canvas, const World& world, const Plan& plan) {
  PaintedBoards& boards = canvas.Images().Shared<PaintedBoards>();
  const BoardArea wanted =
      VisibleArea(world, std::min(canvas.PixelsPerUnit(), MAX_PIXELS_PER_UNIT));
  BoardPaths paths{plan.waypoints, std::min(plan.pathCount, Paths::MAX_PATHS)};
  const std::uint64_t key = BoardKey(paths, plan.look, plan.backdrop, wanted);
  boards.plannedDraws = key == boards.plannedKey ? boards.plannedDraws + 1 : 0;
  boards.plannedKey = key;
  CachedBoard* board = FindBoard(boards, key);
  if (!board) {
    if (boards.board && boards.board->planned && boards.plannedDraws < SETTLE_DRAWS) {
      return;
    }
    board =
        &PaintBoardOnce(canvas, boards, key, plan.look, plan.backdrop, wanted, std::move(paths));
    board->planned = true;
  }
  canvas.PrepareImage(board->image);
}

void BoardView::Draw(Canvas& canvas) {
  PaintedBoards& boards = canvas.Images().Shared<PaintedBoards>();
  const BoardArea wanted =
      VisibleArea(world(), std::min(canvas.PixelsPerUnit(), MAX_PIXELS_PER_UNIT));
  const int backdrop = Backdrop();
  BoardPaths paths = CurrentPaths();
  const std::uint64_t key = BoardKey(paths, look, backdrop, wanted);

  // While the window is being resized, keep showing the last board (scaled) and paint anew
  // once the size has settled.
  stableDraws_ = key == pendingKey_ ? stableDraws_ + 1 : 0;
  pendingKey_ = key;
  CachedBoard* shown = FindBoard(boards, key);
  if (!shown) {
    CachedBoard* previous = FindBoard(boards, shownKey_);
    shown = previous && stableDraws_ < SETTLE_DRAWS
                ? previous
                : &PaintBoardOnce(canvas, boards, key, look, backdrop, wanted, std::move(paths));
  }
  shown->planned = false;
  shownKey_ = shown->key;
  const BoardArea& area = shown->area;
  const float w = float(area.width) / area.ppu, h = float(area.height) / area.ppu;
  canvas.DrawImage(shown->image,
                   {area.left + w * 0.5f, area.top - h * 0.5f, gameObject()->Position().z}, w, h, 0,
                   {1, 1, 1, 1});

  // The holes pulse, a warning that never lets up; a hole a chain is about to reach glows
  // bright red and fast.
  if (const Paths* paths = Paths::instance.Get()) {
    const BallArt& art = BallArt::For(canvas);
    const float frame = float(world().FrameCount());
    std::vector<bool> warned(std::size_t(paths->Count()), false);
    for (const SphereController* controller : SphereController::All()) {
      if (controller->smokeHole && controller->index >= 0 && controller->index < paths->Count()) {
        warned[std::size_t(controller->index)] = true;
      }
    }
    for (int i = 0; i < paths->Count(); ++i) {
      const std::vector<Vec3>& waypoints = paths->waypoints[std::size_t(i)];
      if (waypoints.empty()) {
        continue;
      }
      if (warned[std::size_t(i)]) {
        const float alarm = 0.5f + 0.5f * std::sin(frame * 0.25f);
        canvas.DrawImage(art.glow, waypoints.back(), HOLE_ALARM_SIZE, HOLE_ALARM_SIZE, 0,
                         Color::Rgb(0xFF2010, 0.55f + 0.4f * alarm));
        canvas.DrawImage(art.glow, waypoints.back(), HOLE_PULSE_SIZE, HOLE_PULSE_SIZE, 0,
                         Color::Rgb(0xFF6040, 0.6f + 0.3f * alarm));
      } else {
        const float pulse = 0.5f + 0.5f * std::sin(frame * 0.08f);
        canvas.DrawImage(art.glow, waypoints.back(), HOLE_PULSE_SIZE, HOLE_PULSE_SIZE, 0,
                         Color::Rgb(0xFF3A1A, 0.15f + 0.3f * pulse));
      }
    }
  }
}
