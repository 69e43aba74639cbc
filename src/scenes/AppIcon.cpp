#include "scenes/AppIcon.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/Palette.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color WHITE{1, 1, 1, 1};

// A rounded square of half-size `half` and corner radius `corner` around the origin.
std::vector<Vec3> RoundedSquare(float half, float corner) {
  std::vector<Vec3> points;
  const float inner = half - corner;
  const Vec3 centers[4] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
  for (int c = 0; c < 4; ++c) {
    for (int step = 0; step <= 8; ++step) {
      const float a = (float(c) + float(step) / 8) * PI * 0.5f;
      points.push_back(centers[c] + Vec3(std::cos(a), std::sin(a)) * corner);
    }
  }
  return points;
}

// The groove: a spiral that winds in towards the hole at the center, `turn` from 0 outside.
Vec3 Spiral(float turn) {
  const float radius = 7.3f - 3.7f * turn;
  const float angle = 0.6f + turn * 2 * PI;
  return Vec3(std::cos(angle), std::sin(angle)) * radius;
}

}  // namespace

void AppIcon::Draw(Canvas& canvas) {
  const float view = gameObject()->world().mainCamera.orthographicSize;  // half the icon
  const float s = view / 9.6f;
  canvas.FillPolygon(RoundedSquare(9.3f * s, 2.4f * s), Color::Rgb(0x22306A));
  canvas.FillPolygon(RoundedSquare(8.7f * s, 2.0f * s), Color::Rgb(0x16204A));

  std::vector<Vec3> groove;
  for (float turn = 0; turn <= 1.22f; turn += 0.01f) {
    groove.push_back(Spiral(turn) * s);
  }
  canvas.DrawPolyline(groove, 3.3f * s, Color::Rgb(0x0A0F24));

  // The hole, rimmed in gold, where the groove ends.
  canvas.FillCircle({0, 0}, 2.3f * s, Color::Rgb(0xE8B64A));
  canvas.FillCircle({0, 0}, 1.8f * s, Color::Rgb(0x05070F));

  // A chain of touching balls, its head nearing the hole: walk the groove a ball's width at a
  // time from the head backwards.
  const BallArt& art = BallArt::For(canvas);
  const float size = 2.9f;
  std::vector<Vec3> balls;
  Vec3 last = Spiral(1.0f);
  balls.push_back(last);
  for (float turn = 1.0f; turn > 0 && balls.size() < 9; turn -= 0.002f) {
    const Vec3 p = Spiral(turn);
    if ((p - last).Length() >= size) {
      balls.push_back(p);
      last = p;
    }
  }
  // Drawn from the tail to the head, so each ball lies over the one behind it.
  for (std::size_t i = balls.size(); i-- > 0;) {
    const Vec3 p = balls[i] * s;
    const float px = size * s;
    canvas.DrawImage(art.shadow, p + Vec3(0.3f, -0.4f) * s, px * 1.1f, px * 1.1f, 0,
                     Color(1, 1, 1, 0.6f));
    canvas.DrawImage(art.colorBody[i % Palette::BALL_COLORS], p, px, px, 0, WHITE);
    canvas.DrawImage(art.highlight, p, px, px, 0, WHITE);
  }
}
