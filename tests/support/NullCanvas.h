#pragma once

#include <string_view>
#include <vector>

#include "engine/Canvas.h"

// A canvas that draws nothing: for tests that run the looks without a screen. Its images are kept
// like any other.
class NullCanvas : public Canvas {
 public:
  explicit NullCanvas(ImageStore& images) : Canvas(images) {}
  void DrawImage(ImageId, Vec3, float, float, float, Color) override {}
  void FillCircle(Vec3, float, Color) override {}
  void FillRect(Vec3, float, float, float, Color) override {}
  void DrawPolyline(const std::vector<Vec3>&, float, Color) override {}
  void FillPolygon(const std::vector<Vec3>&, Color) override {}
  void DrawText(std::string_view, Vec3, float, Color, TextAlign) override {}
  float MeasureText(std::string_view text, float size) override {
    return float(text.size()) * size * 0.6f;
  }
  float PixelsPerUnit() const override { return 50; }
};
