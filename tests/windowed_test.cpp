// The real game in a real window: level 1 runs under a virtual X display, its last frame is
// written as a screenshot, and the picture must show the balls of the snapshot in their own
// colours on the track. A headless run of the same frames must draw the same picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/Palette.h"
#include "support/TempDir.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::array<int, 3>> pixels;

  std::array<int, 3> At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

bool LoadPicture(const std::filesystem::path& file, Picture& out) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    return false;
  }
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.resize(std::size_t(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) {
      out.pixels[std::size_t(y) * rgb->w + x] = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
  }
  SDL_FreeSurface(rgb);
  return true;
}

// Hue in degrees, or a negative value for greys, whites and near-blacks (highlights, shading).
double Hue(double r, double g, double b) {
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  if (mx < 40 || mx - mn < 0.25 * mx) {
    return -1;
  }
  const double d = mx - mn;
  double h = mx == r ? std::fmod((g - b) / d, 6.0) : (mx == g ? (b - r) / d + 2 : (r - g) / d + 4);
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// The ball colour whose hue is nearest to a pixel's, or -1 for a pixel without a clear hue.
int NearestBallColor(const std::array<int, 3>& p) {
  const double h = Hue(p[0], p[1], p[2]);
  if (h < 0) {
    return -1;
  }
  int best = -1;
  double bestDistance = 1e18;
  for (int i = 0; i < Palette::BALL_COLORS; ++i) {
    const Color c = Palette::Ball(i);
    const double d = std::fabs(h - Hue(c.r * 255, c.g * 255, c.b * 255));
    const double around = std::min(d, 360 - d);
    if (around < bestDistance) {
      bestDistance = around;
      best = i;
    }
  }
  return best;
}

double Luminance(const std::array<int, 3>& p) {
  return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
}

int RunCommand(const std::string& command) {
  return std::system(command.c_str());
}

class WindowedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    }
  }
  TempDir dir;
};

TEST_F(WindowedGame, LevelOneShowsItsBallsOnTheTrackLikeTheOffscreenFrame) {
  const std::string game = ORB_GAME_BINARY;
  const std::string flags = " --level 1 --seed 7 --frames 720 --data-dir " + dir.Path().string();
  const auto windowShot = dir.Path() / "window.png";
  const auto windowState = dir.Path() / "window.json";
  const auto waypoints = dir.Path() / "waypoints.json";
  const auto headlessShot = dir.Path() / "headless.png";
  ASSERT_EQ(RunCommand(std::string(ORB_TESTS_DIR) + "/xvfb_screenshot.sh --size 540x960 -- " +
                       game + flags + " --screenshot " + windowShot.string() + " --dump-state " +
                       windowState.string() + " --dump-waypoints " + waypoints.string() +
                       " >/dev/null 2>&1"),
            0);
  ASSERT_EQ(RunCommand(game + flags + " --headless --screenshot " + headlessShot.string() +
                       " >/dev/null 2>&1"),
            0);

  Picture window, headless;
  ASSERT_TRUE(LoadPicture(windowShot, window));
  ASSERT_TRUE(LoadPicture(headlessShot, headless));
  ASSERT_EQ(window.width, 540);
  ASSERT_EQ(window.height, 960);

  // The same frames from the same seed draw the same picture, window or not.
  ASSERT_EQ(window.pixels.size(), headless.pixels.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < window.pixels.size(); ++i) {
    differing += window.pixels[i] != headless.pixels[i];
  }
  EXPECT_EQ(differing, 0u);

  // Every ordinary ball of the snapshot shows its own colour where the level puts it: 50
  // pixels per world unit, the design area centred on the screen.
  std::ifstream in(windowState);
  const nlohmann::json state = nlohmann::json::parse(in);
  const std::map<std::string, int> colorOf = {
      {"Sphere1", 0}, {"Sphere2", 1}, {"Sphere3", 2}, {"Sphere4", 3}, {"Sphere5", 4}};
  int checked = 0, matching = 0;
  for (const auto& path : state["paths"]) {
    for (const auto& ball : path["balls"]) {
      const auto it = colorOf.find(ball["type"].get<std::string>());
      const float x = ball["x"], y = ball["y"];
      if (it == colorOf.end() || std::fabs(x) > 5 || std::fabs(y) > 8.5f) {
        continue;
      }
      const int px = int(std::lround(270 + x * 50)), py = int(std::lround(480 - y * 50));
      // Most pixels of a ring inside the ball are nearest to its colour.
      std::array<int, Palette::BALL_COLORS> votes{};
      for (int a = 0; a < 16; ++a) {
        const double angle = a * 3.14159265 / 8;
        const int color = NearestBallColor(window.At(px + int(std::lround(6 * std::cos(angle))),
                                                     py + int(std::lround(6 * std::sin(angle)))));
        if (color >= 0) {
          votes[color]++;
        }
      }
      const int winner = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
      ++checked;
      matching += winner == it->second;
    }
  }
  EXPECT_GE(checked, 20);
  EXPECT_GE(matching, checked * 9 / 10) << matching << " of " << checked << " balls";

  // The track: way points three quarters along the path, where no ball has come yet, lie in a
  // groove darker than the open board (the median of a patch at the left edge, tile gaps and
  // all).
  std::ifstream wayIn(waypoints);
  const nlohmann::json dump = nlohmann::json::parse(wayIn);
  const auto& points = dump["paths"][0]["waypoints"];
  ASSERT_GT(points.size(), 20u);
  std::vector<double> patch;
  for (int x = 0; x < 40; ++x) {
    for (int y = 380; y < 460; ++y) {
      patch.push_back(Luminance(window.At(x, y)));
    }
  }
  std::nth_element(patch.begin(), patch.begin() + patch.size() / 2, patch.end());
  const double board = patch[patch.size() / 2];
  int darker = 0, sampled = 0;
  for (std::size_t i = points.size() * 3 / 4; i < points.size() * 3 / 4 + 10; ++i) {
    const float x = points[i][0], y = points[i][1];
    ++sampled;
    darker += Luminance(window.At(int(std::lround(270 + x * 50)), int(std::lround(480 - y * 50)))) <
              board - 10;
  }
  EXPECT_EQ(darker, sampled);
}

}  // namespace
