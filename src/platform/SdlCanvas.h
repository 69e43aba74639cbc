#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Canvas.h"

struct CameraState;

// The canvas on an SDL renderer: a window's or a software renderer on a surface. Images are
// kept as pixels in the store it is handed; each canvas turns them into its own textures on
// first use. Circles are drawn from pre-smoothed discs, rotated rectangles, polylines and
// polygons as triangles, and text through SDL2_ttf with cached strings.
class SdlCanvas : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, ImageStore& images);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Chooses the space drawn next: the camera centres the view and gives its half-height in
  // world units; `unitsPerWorld` is 1 for world space and 100 for interface space.
  void SetView(const CameraState& camera, float unitsPerWorld, int pixelWidth, int pixelHeight);
  void Clear(Color color);
  // True when the text font could be opened; without it text is skipped.
  bool HasFont() const { return font_ != nullptr; }

  void ReleaseImage(ImageId image) override;
  void DrawImage(ImageId image, Vec3 center, float width, float height, float degrees,
                 Color tint) override;
  void FillCircle(Vec3 center, float radius, Color color) override;
  void FillRect(Vec3 center, float width, float height, float degrees, Color color) override;
  void DrawPolyline(const std::vector<Vec3>& points, float thickness, Color color) override;
  void FillPolygon(const std::vector<Vec3>& points, Color color) override;
  void DrawText(std::string_view text, Vec3 position, float size, Color color,
                TextAlign align = TextAlign::Center) override;
  float MeasureText(std::string_view text, float size) override;
  float PixelsPerUnit() const override { return pixelsPerUnit_; }

 private:
  struct TextKey {
    std::string text;
    int pointSize;
    std::uint32_t rgb;
  };
  struct TextKeyView {
    std::string_view text;
    int pointSize;
    std::uint32_t rgb;
  };
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view at(a.text), bt(b.text);
      if (at != bt) {
        return at < bt;
      }
      return a.pointSize != b.pointSize ? a.pointSize < b.pointSize : a.rgb < b.rgb;
    }
  };
  struct CanvasTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;  // of the stored image it was made from
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, ascent = 0;
    std::uint64_t lastUsed = 0;
  };

  // Smoothed white discs, 8 to 256 pixels across: images of the store like any other.
  static constexpr int DISC_LEVELS = 6;
  struct Discs {
    explicit Discs(ImageStore& images);
    std::array<ImageId, DISC_LEVELS> levels{};
  };

  SDL_FPoint ToPixels(Vec3 p) const;
  // The image's pixels in SDL's order, converted into a scratch buffer.
  const std::vector<std::uint32_t>& ArgbOf(const ImageStore::Image& image);
  SDL_Texture* TextureOf(ImageId image, bool& opaque);
  struct ScaledTexture {
    SDL_Texture* texture = nullptr;  // none until the pair has been drawn often enough
    std::uint64_t generation = 0;
    std::uint64_t lastUse = 0;
    int requests = 0;
  };
  // Pre-scaled, pre-tinted copies by (image, width, height, tint), for the software renderer.
  using ScaledMap = std::map<std::tuple<int, int, int, std::uint32_t>, ScaledTexture>;

  // The image resampled to exactly width x height pixels with the tint painted in, once that
  // pair is drawn often; null until then.
  SDL_Texture* ScaledTextureOf(ImageId image, int width, int height, Color tint, bool& opaque);
  void DropScaled(ScaledMap::iterator it);
  void DropOldestScaled();
  static void Resample(const std::vector<std::uint32_t>& argb, int width, int height, int toWidth,
                       int toHeight, Color tint, std::vector<std::uint32_t>& out);
  void AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color);
  void AddFan(SDL_FPoint center, float pixelRadius, SDL_Color color);
  void FlushTriangles();
  const TextEntry* TextFor(std::string_view text, int pointSize, SDL_Color color);

  SDL_Renderer* renderer_;
  std::vector<CanvasTexture> textures_;  // by image id; made on first draw here
  const Discs& discs_;
  ScaledMap scaled_;
  std::size_t scaledBytes_ = 0;
  std::uint64_t scaledUses_ = 0;
  std::vector<std::uint32_t> argb_;       // scratch
  std::vector<std::uint32_t> resampled_;  // scratch
  bool prescale_ = false;
  std::vector<SDL_Vertex> vertices_;  // scratch, reused every call
  std::vector<SDL_FPoint> scratchPoints_;
  std::vector<float> crossings_;  // scratch of FillPolygon
  std::vector<SDL_FRect> spans_;  // scratch of FillPolygon
  std::string scratchText_;
  bool ttfStarted_ = false;
  TTF_Font* font_ = nullptr;
  std::map<TextKey, TextEntry, TextKeyLess> texts_;
  std::uint64_t textUses_ = 0;
  float pixelsPerUnit_ = 50;
  float originX_ = 0, originY_ = 0;  // pixel position of the unit origin
  int viewWidth_ = 0, viewHeight_ = 0;
};
