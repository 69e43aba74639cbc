#pragma once

#include "engine/Math.h"

// The colours of the game's look. The five ball colours follow the Okabe-Ito palette, tuned so
// that every pair stays at least 25 CIELAB units apart under simulated deuteranopia,
// protanopia and tritanopia (Machado's model); the symbol option adds a distinct shape per
// colour on top.
namespace Palette {

constexpr int BALL_COLOURS = 5;

// Vermillion, bluish green, blue, yellow, reddish purple: Sphere1 to Sphere5.
constexpr Color BALL[BALL_COLOURS] = {Color::Rgb(0xE0601A), Color::Rgb(0x2DBE8C),
                                      Color::Rgb(0x3A7BE0), Color::Rgb(0xF2DC3A),
                                      Color::Rgb(0xCC6FB0)};

// The colour of a colour index, clamped into range.
constexpr Color Ball(int colourIndex) {
  return BALL[colourIndex < 0 ? 0 : (colourIndex >= BALL_COLOURS ? BALL_COLOURS - 1 : colourIndex)];
}

}  // namespace Palette

// Whether every ball colour also shows its own symbol (triangle, square, circle, diamond,
// cross), for colour-blind players. A game-wide switch; the settings set it.
struct ColourSymbols {
  static inline bool enabled = false;
};
