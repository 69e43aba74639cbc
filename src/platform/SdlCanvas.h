#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "platform/MappedFile.h"
#include "platform/RetainedFrame.h"

struct CameraState;

// The canvas on an SDL renderer: a window's or a software renderer on a surface. Images are
// kept as pixels in the store it is handed; each canvas turns them into its own textures on
// first use. Circles are drawn from pre-smoothed discs, rotated rectangles, polylines and
// polygons as rows of pixels, and text through SDL2_ttf with cached strings.
class SdlCanvas : public Canvas {
 public:
  // `target` is the surface a software renderer draws on, when it is not a window's: knowing
  // it, the canvas blends translucent fills (a fade over the whole screen) on its pixels
  // itself, several times faster than SDL and to the same bytes.
  //
  // `fontFile` is the text font's file when the caller has looked it up already (FindFont);
  // otherwise the canvas asks fontconfig itself.
  SdlCanvas(SDL_Renderer* renderer, ImageStore& images, SDL_Surface* target = nullptr,
            std::optional<std::string> fontFile = std::nullopt);
  ~SdlCanvas() override;
  // What a canvas makes first, without SDL, so that it can be made on helper threads: the
  // discs it paints into the store (while nothing else uses the store), and the text font's
  // file, which fontconfig takes a while to find (empty when there is none).
  static void PaintArt(ImageStore& images);
  static std::string FindFont();
  // Frames an image's texture, copy or rendered string is kept undrawn (five seconds at
  // 60 Hz): enough for a scene and the one before it, so a long session holds no more than
  // that. Full-size textures and strings are looked over once in UNDRAWN_SWEEP_FRAMES.
  static constexpr std::uint64_t KEEP_UNDRAWN_FRAMES = 300;
  static constexpr std::uint64_t UNDRAWN_SWEEP_FRAMES = 60;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  // Chooses the space drawn next: the camera centres the view and gives its half-height in
  // world units; `unitsPerWorld` is 1 for world space and 100 for interface space.
  void SetView(const CameraState& camera, float unitsPerWorld, int pixelWidth, int pixelHeight);
  void Clear(Color color);
  // A frame starts on the colour: cleared only if the first thing drawn does not cover the
  // whole view with opaque pixels (the board does). EndFrame clears when nothing was drawn.
  void BeginFrame(Color color);
  void EndFrame();
  // While preparing, what is drawn is hidden (under a drawable that covers the view): nothing
  // reaches the pixels, but images get their textures and pre-scaled copies (at once and with
  // a larger allowance than a frame that shows them) and text its rendered strings, so the
  // frames that show them next need not make them.
  void SetPreparing(bool preparing) { preparing_ = preparing; }
  // On the software renderer, whose target keeps its pixels, a frame draws only the parts of
  // the view where it differs from the last one. After this the next frame is drawn whole
  // (for a target drawn on by someone else).
  void ForgetFrame() { frame_.Forget(); }
  // Threads that may draw a frame on the software renderer (see RetainedFrame::SetThreads).
  void SetDrawingThreads(int threads) { frame_.SetThreads(threads); }
  // Shows the parts of the window the last frame drew, for a canvas on the window's software
  // renderer: the rest of the window already shows them. False when it cannot (then present
  // the whole frame).
  bool PresentDrawnParts(SDL_Window* window);
  // The parts of the view the last frame drew, in pixels; empty when it was drawn at once.
  const std::vector<SDL_Rect>& DrawnParts() const { return frame_.DrawnParts(); }
  // True when the text font could be opened; without it text is skipped.
  bool HasFont() const { return font_ != nullptr; }

  void ReleaseImage(ImageId image) override;
  // On the software renderer a repaintable image is painted straight into its texture on a
  // helper thread, one image at a time, from the end of the frame that asks.
  void PrepareImage(ImageId image) override;
  void DrawImage(ImageId image, Vec3 center, float width, float height, float degrees,
                 Color tint) override;
  void FillCircle(Vec3 center, float radius, Color color) override;
  void FillRect(Vec3 center, float width, float height, float degrees, Color color) override;
  void DrawPolyline(const std::vector<Vec3>& points, float thickness, Color color) override;
  void FillPolygon(const std::vector<Vec3>& points, Color color) override;
  // Blends only the rows' parts outside the cover: a shadow under its panel costs its rim.
  void FillPolygonUnder(const std::vector<Vec3>& points, const std::vector<Vec3>& cover,
                        Color color) override;
  void DrawText(std::string_view text, Vec3 position, float size, Color color,
                TextAlign align = TextAlign::Center) override;
  float MeasureText(std::string_view text, float size) override;
  float PixelsPerUnit() const override { return pixelsPerUnit_; }

 private:
  struct TextKey {
    std::string text;
    int pointSize;
  };
  struct TextKeyView {
    std::string_view text;
    int pointSize;
  };
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view at(a.text), bt(b.text);
      if (at != bt) {
        return at < bt;
      }
      return a.pointSize < b.pointSize;
    }
  };
  struct CanvasTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t generation = 0;  // of the stored image it was made from
    std::uint64_t lastFrame = 0;   // the last frame that drew it
  };
  // A string in one colour, ready to copy while frames in a row draw it.
  struct ColouredText {
    std::uint32_t rgb;
    SDL_Texture* texture;
    std::uint64_t lastFrame;
  };
  // A rendered string kept as its glyphs' coverage, a byte a pixel: the text in any colour
  // is that colour at this alpha, so every colour (a label and its shadow) shares it.
  struct TextEntry {
    std::vector<std::uint8_t> coverage;
    int width = 0, height = 0, ascent = 0;
    std::uint64_t lastUsed = 0;
    std::uint64_t lastFrame = 0;
    std::vector<ColouredText> colours;
  };
  using TextMap = std::map<TextKey, TextEntry, TextKeyLess>;

  // Smoothed white discs, 8 to 256 pixels across: images of the store like any other.
  static constexpr int DISC_LEVELS = 6;
  struct Discs {
    explicit Discs(ImageStore& images);
    std::array<ImageId, DISC_LEVELS> levels{};
  };

  SDL_FPoint ToPixels(Vec3 p) const;
  // A texture of the image's pixels (painted for it when the store has none), converted to
  // SDL's order.
  SDL_Texture* UploadTexture(ImageId image, const ImageStore::Image& stored);
  SDL_Texture* TextureOf(ImageId image, bool& opaque);
  // A repaintable image being painted into its locked texture on a helper thread.
  struct PaintAhead {
    int image = -1;
    std::uint64_t generation = 0;
    SDL_Texture* texture = nullptr;
    std::shared_ptr<std::atomic<bool>> stop;
    std::future<bool> painted;  // true when every row was painted
  };
  // Locks the image's texture (made anew) and paints it on a helper thread, in place of any
  // other painting; nothing when it has its pixels or its texture already, or when the
  // renderer's textures do not hand out their pixels.
  void StartPaintAhead(ImageId image);
  // Waits for the painting and unlocks the texture to be drawn; a painting that did not get
  // to the end lets its texture go, and the image is uploaded as usual when it is drawn.
  void FinishPaintAhead();
  // The same, stopping the painting where it is.
  void StopPaintAhead();
  // Pre-scaled copies by (image, width, height, tint colour); the tint's alpha is applied as
  // the copy is drawn, so a fading image keeps one copy.
  struct ScaledKey {
    int image, width, height;
    std::uint32_t rgb;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledTexture {
    ScaledKey key;
    SDL_Texture* texture = nullptr;  // none until the pair has been drawn often enough
    std::uint64_t generation = 0;
    int requests = 0;  // of a large copy: in the frames in a row up to lastFrame
    std::uint64_t lastFrame = 0;
    std::size_t bytes = 0;
  };
  // Most recently drawn first, so the entry to drop is always the last.
  using ScaledList = std::list<ScaledTexture>;

  // The image resampled to exactly width x height pixels with the tint's colour painted in,
  // once that pair is drawn often; null until then.
  SDL_Texture* ScaledTextureOf(ImageId image, int width, int height, Color tint, bool& opaque);
  void DropScaled(ScaledList::iterator it);
  // Lets go of the textures and copies of images no frame has drawn for a while, so what a
  // scene left behind does not stay with the next ones.
  void DropUndrawn();
  // From the store's pixels (RGBA) to SDL's order (ARGB).
  static void Resample(const std::vector<std::uint32_t>& rgba, int width, int height, int toWidth,
                       int toHeight, Color tint, std::vector<std::uint32_t>& out);
  // How a texture is made: streaming on the software renderer.
  int TextureAccess() const;
  // Without pixels (`argb` null) the texture is left for the caller to fill.
  SDL_Texture* MakeTexture(int width, int height, const std::uint32_t* argb, bool opaque);
  // Fills in one colour, blending only when it is translucent.
  void FillRects(const SDL_FRect* rects, int count, SDL_Color color);
  // Copies a texture as its colour, alpha and blend mode stand: at whole pixels, or at any
  // place, size and turn (clockwise, as SDL turns).
  void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to);
  void Copy(SDL_Texture* texture, const SDL_FRect& to, float degrees, SDL_RendererFlip flip);
  // Destroys a texture once nothing of the frame being recorded will copy it: at once when
  // this frame has not drawn it.
  void DestroyTexture(SDL_Texture* texture, bool drawnThisFrame = true);
  // Clears now if the frame's clear is still pending.
  void ClearIfPending();
  // Adds the rows a polygon in pixels covers to spans_.
  void AddSpans(const SDL_FPoint* points, std::size_t count);
  // The same for a polygon in the current units.
  void AddPolygonSpans(const std::vector<Vec3>& points);
  void AddDisc(SDL_FPoint center, float pixelRadius);
  // Fills spans_ in one colour and empties it.
  void FlushSpans(SDL_Color color);
  // Joins runs of rows of one width in spans_ into rectangles.
  void MergeSpans();
  // Joins the spans of each row that overlap or touch (for an opaque fill only).
  void UniteOpaqueSpans();
  // Fills the merged spans_ in one colour and empties it.
  void FillSpans(SDL_Color color);
  // A wide line's merged spans, kept while it stays where it is (the map's road, the home
  // emblem's groove): finding its rows again costs more than filling them.
  struct StrokeEntry {
    std::vector<SDL_FPoint> points;  // in pixels
    float half = 0;
    bool opaque = false;
    int viewWidth = 0, viewHeight = 0;
    std::vector<SDL_FRect> spans;
    std::uint64_t lastUse = 0;
  };
  // Only wide lines are worth keeping; small ones (a padlock's shackle) are cheap to redo.
  static constexpr std::size_t MIN_KEPT_SPANS = 256;
  static constexpr std::size_t MAX_KEPT_STROKES = 16;
  // The kept spans of the line in strokePoints_, or null.
  StrokeEntry* KeptStroke(bool opaque, float half);
  // Keeps the merged spans_ of the line in strokePoints_, in place of the least used.
  void KeepStroke(bool opaque, float half);
  // The merged spans of a filled outline (and the cover left out of it), kept while it stays
  // where it is: the interface's panels are found again every frame.
  struct ShapeEntry {
    std::vector<SDL_FPoint> points;  // in pixels: the outline, then the cover
    std::size_t outline = 0;
    int viewWidth = 0, viewHeight = 0;
    std::vector<SDL_FRect> spans;
    std::uint64_t lastUse = 0;
  };
  // Small shapes (a star, a dot) are cheap to find again; a screen of panels keeps a few
  // hundred.
  static constexpr std::size_t MIN_KEPT_SHAPE_ROWS = 24;
  static constexpr std::size_t MAX_KEPT_SHAPES = 256;
  // Puts the outline (and cover) in pixels into shapePoints_.
  void SetShape(const std::vector<Vec3>& outline, const std::vector<Vec3>* cover);
  // The kept spans of the shape in shapePoints_, or null.
  const std::vector<SDL_FRect>* KeptShape();
  // Keeps the merged spans_ of the shape in shapePoints_ if it took `rows` rows to find.
  void KeepShape(std::size_t rows);
  // An opaque image of one colour, as wide as the view, for translucent fills.
  static constexpr int SOLID_ROWS = 32;
  static constexpr std::size_t MAX_SOLID_TEXTURES = 16;
  struct SolidEntry {
    std::uint32_t rgb;
    int width;
    SDL_Texture* texture;
    std::uint64_t lastUse;
  };
  SDL_Texture* SolidTexture(SDL_Color color);
  // The surface the software renderer draws this frame on, when its pixels can be written
  // straight (a 32-bit surface of the view's size, no target texture, no scaling); else null.
  SDL_Surface* DirectSurface() const;
  // The string's texture in that colour (its entry in `entry`); null when it cannot be made.
  SDL_Texture* TextFor(std::string_view text, int pointSize, SDL_Color color,
                       const TextEntry*& entry);
  // The string's coverage as TTF renders it, or false.
  bool RenderCoverage(const std::string& text, int pointSize, TextEntry& entry);
  // A texture of the coverage in that colour.
  SDL_Texture* ColourText(const TextEntry& entry, std::uint32_t rgb);
  // Lets go of the textures of strings the last frame did not draw; their coverage stays.
  void DropUndrawnColours();
  // Lets go of a rendered string; the one after it.
  TextMap::iterator DropText(TextMap::iterator it);
  // The face at `pointSize`. A few sizes are kept open, each with its own glyph cache, which
  // a change of size would empty; past them the least recently used face changes size.
  TTF_Font* FontAt(int pointSize);
  // The font at that size, read from fontData_; null when it cannot be opened.
  TTF_Font* OpenFont(int pointSize) const;

  SDL_Renderer* renderer_;
  SDL_Surface* target_;            // as given; a window's surface is asked for each frame
  SDL_Surface* direct_ = nullptr;  // this frame's, see DirectSurface
  // On a target that keeps its pixels, a frame is recorded and only what changed is drawn.
  RetainedFrame frame_;
  bool retain_ = false;
  bool recording_ = false;  // between BeginFrame and EndFrame, when retaining
  std::vector<SDL_Texture*> doomed_;
  std::vector<CanvasTexture> textures_;  // by image id; made on first draw here
  std::optional<PaintAhead> paintAhead_;
  std::optional<ImageId> paintNext_;  // to be painted ahead once this frame is drawn
  const Discs& discs_;
  ScaledList scaled_;
  std::unordered_map<ScaledKey, ScaledList::iterator, ScaledKeyHash> scaledIndex_;
  std::size_t scaledBytes_ = 0;
  std::size_t maxScaledBytes_ = 0;      // by the view's size
  std::size_t prescaledThisFrame_ = 0;  // pixels resampled since BeginFrame
  std::uint64_t frameNumber_ = 0;       // counts BeginFrame
  // Opaque images are kept in the target's own format, so copying them is a plain copy.
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  std::optional<SDL_Color> pendingClear_;
  std::vector<std::uint32_t> resampled_;  // scratch
  bool prescale_ = false;
  bool preparing_ = false;
  std::vector<SDL_FPoint> scratchPoints_;  // scratch, reused every call
  std::vector<float> crossings_;
  std::vector<SDL_FRect> spans_;
  std::vector<SDL_FPoint> strokePoints_;  // scratch of DrawPolyline, in pixels
  std::vector<StrokeEntry> strokes_;
  std::vector<SDL_FPoint> shapePoints_;  // scratch of FillPolygon(Under), in pixels
  std::size_t shapeOutline_ = 0;
  std::vector<ShapeEntry> shapes_;
  std::uint64_t shapeUses_ = 0;
  std::uint64_t strokeUses_ = 0;
  std::vector<SDL_FRect> coverSpans_, leftSpans_, rightSpans_;  // scratch of FillPolygonUnder
  std::string scratchText_;
  bool ttfStarted_ = false;
  TTF_Font* font_ = nullptr;            // measures, at one size
  std::optional<MappedFile> fontData_;  // the font file's bytes, which every open size reads
  struct SizedFont {
    TTF_Font* font;
    int pointSize;
    std::uint64_t lastUse;
  };
  static constexpr std::size_t MAX_OPEN_SIZES = 8;
  std::vector<SizedFont> sizedFonts_;
  std::uint64_t fontUses_ = 0;
  TextMap texts_;
  std::uint64_t textUses_ = 0;
  std::size_t textBytes_ = 0;  // of coverage
  std::size_t colouredTexts_ = 0;
  std::vector<SolidEntry> solids_;
  std::uint64_t solidUses_ = 0;
  std::size_t maxTextBytes_ = 0;                     // of coverage, by the view's size
  std::unordered_map<std::string, float> measured_;  // width per unit of cap height
  float pixelsPerUnit_ = 50;
  float originX_ = 0, originY_ = 0;  // pixel position of the unit origin
  int viewWidth_ = 0, viewHeight_ = 0;
};
