#pragma once

#include <string>
#include <string_view>

#include "engine/Drawable.h"

// A text label; on the interface unless its space is changed. Sizes are in the units of its
// space (cap height), scaled by the object's scale and faded with its groups.
class UiText : public Drawable {
 public:
  UiText();
  UiText(std::string text, float size, Color color);

  std::string text;
  float size = 40;
  Color color;
  TextAlign align = TextAlign::Center;
  // A dark rim around the letters, drawn when thicker than 0.
  float outline = 0;
  Color outlineColor{0, 0, 0, 1};
  // Longer text breaks into lines between words, centred on the position; 0 never breaks.
  float maxWidth = 0;
  // A line wider than this, outline included, is drawn smaller to fit; 0 never shrinks. For
  // fields that must hold a number of any length (the score) without spilling over.
  float fitWidth = 0;

  void Draw(Canvas& canvas) override;

 private:
  // The cap height that keeps one line within fitWidth.
  float FittedHeight(Canvas& canvas, float height, float scale) const;
  void DrawLine(Canvas& canvas, std::string_view line, Vec3 center, float height, float alpha,
                float scale) const;
};
