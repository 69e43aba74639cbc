#pragma once

#include "engine/Math.h"

// The colours of the game's look. The five ball colours follow the Okabe-Ito palette, tuned so
// that every pair stays at least 25 CIELAB units apart under simulated deuteranopia,
// protanopia and tritanopia (Machado's model); the symbol option adds a distinct shape per
// colour on top.
namespace Palette {

constexpr int BALL_COLORS = 5;

// Vermillion, bluish green, blue, yellow, reddish purple: Sphere1 to Sphere5.
constexpr Color BALL[BALL_COLORS] = {Color::Rgb(0xE0601A), Color::Rgb(0x2DBE8C),
                                     Color::Rgb(0x3A7BE0), Color::Rgb(0xF2DC3A),
                                     Color::Rgb(0xCC6FB0)};

// The colour of a colour index, clamped into range.
constexpr Color Ball(int colorIndex) {
  return BALL[colorIndex < 0 ? 0 : (colorIndex >= BALL_COLORS ? BALL_COLORS - 1 : colorIndex)];
}

}  // namespace Palette

// Whether every ball colour also shows its own symbol (triangle, square, circle, diamond,
// cross), for colour-blind players. A game-wide switch; the settings set it.
struct ColorSymbols {
  static inline bool enabled = false;
};
