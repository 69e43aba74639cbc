/*
 * Draws a label in one of two ways. With maxWidth set, the text is wrapped at its scaled size and
 * the lines are stacked around the object's position; otherwise it is a single line, which
 * FittedHeight may shrink to fitWidth. Both ways end in DrawLine, which paints the rim first and
 * the letters over it.
 */
#include "shell/UiText.h"

#include <string_view>
#include <utility>
#include <vector>

#include "shell/UiGroup.h"

UiText::UiText() {
  space = Space::Interface;
}

UiText::UiText(std::string text_, float size_, Color color_)
    : text(std::move(text_)), size(size_), color(color_) {
  space = Space::Interface;
}

namespace {

constexpr float LINE_SPACING = 1.45f;  // line pitch as a multiple of the cap height
// A back end draws text at whole point sizes, which can come out a few percent wider than
// measured: a fitted line keeps that much room.
constexpr float FIT_ROOM = 0.95f;

// Greedy word wrap: as many words on each line as fit in `width`.
std::vector<std::string> WrapLines(Canvas& canvas, const std::string& text, float size,
                                   float width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string_view word(text.data() + start, end - start);
    // Repeated spaces give empty words, which are skipped, so a run of spaces is drawn as one.
    if (!word.empty()) {
      std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
      // The first word of a line is taken whatever its width, so a word wider than the limit
      // overflows on its own line.
      if (!line.empty() && canvas.MeasureText(longer, size) > width) {
        lines.push_back(std::move(line));
        line = std::string(word);
      } else {
        line = std::move(longer);
      }
    }
    start = end + 1;
  }
  if (!line.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

void UiText::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (text.empty() || at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  const float height = size * at.scale;
  if (maxWidth <= 0) {
    DrawLine(canvas, text, at.center, FittedHeight(canvas, height, at.scale), at.alpha, at.scale);
    return;
  }
  const std::vector<std::string> lines = WrapLines(canvas, text, height, maxWidth * at.scale);
  // Text made only of spaces has no lines, and the unsigned size() - 1 below needs at least one.
  if (lines.empty()) {
    return;
  }
  const float pitch = height * LINE_SPACING;
  // Starts half the block above the centre: size 40 at scale 1 gives a pitch of 58, so three lines
  // sit at 58, 0 and -58.
  Vec3 line = at.center + Vec3(0, pitch * float(lines.size() - 1) * 0.5f);
  for (const std::string& words : lines) {
    DrawLine(canvas, words, line, height, at.alpha, at.scale);
    line.y -= pitch;
  }
}

float UiText::FittedHeight(Canvas& canvas, float height, float scale) const {
  if (fitWidth <= 0) {
    return height;
  }
  // The rim takes its thickness on both sides: fitWidth 200 with outline 5 at scale 1 leaves 190 -
  // 10 = 180, so text measured at 240 is drawn at three quarters of its height.
  const float room = fitWidth * scale * FIT_ROOM - 2 * outline * scale;
  const float width = canvas.MeasureText(text, height);
  return width > room && room > 0 ? height * room / width : height;
}

void UiText::DrawLine(Canvas& canvas, std::string_view line, Vec3 center, float height, float alpha,
                      float scale) const {
  if (outline > 0) {
    // Eight offset copies make a rim that reads on any background.
    const float r = outline * scale;
    const Color rim = outlineColor.WithAlpha(outlineColor.a * alpha);
    // About 1 / sqrt(2), which puts the diagonal copies at the same distance r as the straight
    // ones.
    constexpr float DIAGONAL = 0.7071f;
    const Vec3 offsets[] = {{r, 0},
                            {-r, 0},
                            {0, r},
                            {0, -r},
                            {r * DIAGONAL, r * DIAGONAL},
                            {-r * DIAGONAL, r * DIAGONAL},
                            {r * DIAGONAL, -r * DIAGONAL},
                            {-r * DIAGONAL, -r * DIAGONAL}};
    for (const Vec3& offset : offsets) {
      canvas.DrawText(line, center + offset, height, rim, align);
    }
  }
  canvas.DrawText(line, center, height, color.WithAlpha(color.a * alpha), align);
}
