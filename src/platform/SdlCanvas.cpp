#include "platform/SdlCanvas.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/FontLookup.h"

namespace {

// The face the interface is laid out for; fontconfig may offer a near one in its place.
constexpr const char* FONT_PATTERN = "DejaVu Sans:bold";
// DejaVu Sans caps stand 0.729 of the em; the canvas is given cap heights.
constexpr float CAP_HEIGHT_PER_POINT = 0.729f;
constexpr int MIN_POINT_SIZE = 4;
constexpr int MAX_POINT_SIZE = 400;
constexpr std::size_t MAX_CACHED_TEXTS = 256;
// Coverage of cached strings, a byte a pixel: half a screenful, within these bounds.
constexpr std::size_t MIN_TEXT_BYTES = std::size_t(1) << 18;
constexpr std::size_t MAX_TEXT_BYTES = std::size_t(1) << 21;
constexpr std::size_t MAX_MEASURED_TEXTS = 1024;
// Text is measured at this size once per string.
constexpr int REFERENCE_POINTS = 64;
// Discs of 8, 16, ... 256 pixels across.
constexpr int SMALLEST_DISC = 8;
// Pre-scaled copies (and sizes counted toward one) kept per canvas, and the pixel memory
// their textures may take: two screenfuls, within these bounds.
constexpr std::size_t MAX_SCALED_TEXTURES = 4096;
constexpr std::size_t SCALED_SCREENS = 2;
constexpr std::size_t MIN_SCALED_BYTES = std::size_t(4) << 20;
constexpr std::size_t MAX_SCALED_BYTES = std::size_t(32) << 20;
// Draws at one size and tint before that pair gets its own copy.
constexpr int PRESCALE_AFTER = 4;
// A copy larger than this is made only for a size drawn in frames in a row. A large size that
// keeps changing (a halo growing as a boss winds up) comes back in later wind-ups, and copies
// of each of its sizes would fill the cache for a frame of use each; small ones (a rolling
// ball's band, each frame of it drawn for a few frames a turn) are cheap to keep.
constexpr std::size_t STEADY_COPY_PIXELS = 128 * 128;
// Pixels resampled into pre-scaled copies per frame, a few milliseconds of work: a
// scene's first frames ask for many copies at once (the map's trees), and one frame making
// them all would stall; the rest wait for the next frames, drawn through SDL meanwhile.
constexpr std::size_t PRESCALE_PIXELS_PER_FRAME = std::size_t(1) << 17;
// A hidden frame draws nothing, so it has time for a few frames' worth.
constexpr std::size_t PREPARE_PIXELS_PER_FRAME = PRESCALE_PIXELS_PER_FRAME * 2;
// Larger draws (the board while a window is resized) are left to SDL's scaling.
constexpr int MAX_PRESCALED_SIZE = 512;

// Rows of an image without pixels painted at a time: its painter shares a band among a few
// threads. A texture that hands out its pixels is painted in place; any other needs only a
// band of scratch beside it.
constexpr int PAINTED_BAND_ROWS = 512;

// From the store's order (RGBA) to SDL's (ARGB).
void ToArgb(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    pixels[i] = (pixels[i] >> 8) | (pixels[i] << 24);
  }
}

// Paints an image into a locked texture's pixels a band at a time, until told to stop. True
// when every row was painted.
bool PaintInto(const ImageStore::Painter& paint, int width, int height, std::uint8_t* pixels,
               int pitch, const std::atomic<bool>& stop) {
  const std::size_t rowBytes = std::size_t(width) * 4;
  const bool packed = std::size_t(pitch) == rowBytes;
  std::vector<std::uint32_t> band;
  try {
    for (int top = 0; top < height; top += PAINTED_BAND_ROWS) {
      if (stop) {
        return false;
      }
      const int rows = std::min(PAINTED_BAND_ROWS, height - top);
      std::uint8_t* first = pixels + std::size_t(top) * std::size_t(pitch);
      if (!packed) {
        band.resize(std::size_t(width) * std::size_t(rows));
      }
      std::uint32_t* out = packed ? reinterpret_cast<std::uint32_t*>(first) : band.data();
      paint(top, top + rows, out);
      ToArgb(out, std::size_t(width) * std::size_t(rows));
      for (int row = 0; !packed && row < rows; ++row) {
        std::memcpy(first + std::size_t(row) * std::size_t(pitch),
                    band.data() + std::size_t(row) * std::size_t(width), rowBytes);
      }
    }
  } catch (const std::exception&) {
    return false;  // the image is uploaded as usual when it is drawn
  }
  return true;
}

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// std::lround for a value of at least 0, without the library call: a copy's every channel is
// rounded, and the call was a quarter of making it.
std::uint32_t RoundUp(float v) {
  const auto whole = std::uint32_t(v);
  return whole + std::uint32_t(v - float(whole) >= 0.5f);
}

// Weights of a tent filter taking `from` samples to `to`: as wide as a source texel when
// enlarging (linear interpolation), as wide as a target texel when shrinking (an average).
// Target sample i reads the taps [first[i], first[i + 1]).
struct Taps {
  std::vector<int> first, index;
  std::vector<float> weight;
};
Taps TentTaps(int from, int to) {
  Taps taps;
  taps.first.reserve(std::size_t(to) + 1);
  const float scale = float(from) / float(to);
  const float radius = std::max(1.0f, scale);
  for (int i = 0; i < to; ++i) {
    taps.first.push_back(int(taps.index.size()));
    const float centre = (float(i) + 0.5f) * scale - 0.5f;
    float total = 0;
    for (int j = int(std::ceil(centre - radius)); j <= int(std::floor(centre + radius)); ++j) {
      const float w = 1 - std::fabs(float(j) - centre) / radius;
      if (w > 0) {
        taps.index.push_back(std::clamp(j, 0, from - 1));
        taps.weight.push_back(w);
        total += w;
      }
    }
    for (std::size_t t = std::size_t(taps.first.back()); t < taps.weight.size(); ++t) {
      taps.weight[t] /= total;
    }
  }
  taps.first.push_back(int(taps.index.size()));
  return taps;
}

// Four channels of a resampled texel (alpha, then red, green and blue times alpha), added up
// lane by lane: the same single-precision sums, term for term, as four separate floats.
struct Texel {
#if defined(__SSE2__)
  __m128 v = _mm_setzero_ps();
  static Texel Of(float a, float r, float g, float b) {
    return {_mm_setr_ps(a, r, g, b)};
  }
  void AddScaled(const Texel& t, float w) {
    v = _mm_add_ps(v, _mm_mul_ps(t.v, _mm_set1_ps(w)));
  }
  std::array<float, 4> Lanes() const {
    std::array<float, 4> lanes;
    _mm_storeu_ps(lanes.data(), v);
    return lanes;
  }
#else
  std::array<float, 4> v{};
  static Texel Of(float a, float r, float g, float b) {
    return {{a, r, g, b}};
  }
  void AddScaled(const Texel& t, float w) {
    for (std::size_t k = 0; k < 4; ++k) {
      v[k] += t.v[k] * w;
    }
  }
  std::array<float, 4> Lanes() const {
    return v;
  }
#endif
};

// Texels to ARGB pixels with the tint painted in: alpha times the tint's, each colour divided
// back out of its premultiplied sum, rounded to the nearest.
void PackTexels(const Texel* sums, int count, Color tint, std::uint32_t* out) {
  const float r = tint.r * tint.a, g = tint.g * tint.a, b = tint.b * tint.a;
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, lane by lane the very operations of the loop below.
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), half = _mm_set1_ps(0.5f);
  const __m128 full = _mm_set1_ps(255);
  auto round = [half](__m128 v) {  // RoundUp, lane by lane
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128 up = _mm_cmpge_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(whole)), half);
    return _mm_sub_epi32(whole, _mm_castps_si128(up));
  };
  for (; x + 4 <= count; x += 4) {
    __m128 a = sums[x].v, cr = sums[x + 1].v, cg = sums[x + 2].v, cb = sums[x + 3].v;
    _MM_TRANSPOSE4_PS(a, cr, cg, cb);
    a = _mm_mul_ps(a, _mm_set1_ps(tint.a));
    const __m128 shows = _mm_cmpgt_ps(a, zero);
    auto channel = [&](__m128 v, float k) {
      const __m128 c =
          _mm_min_ps(_mm_max_ps(_mm_div_ps(_mm_mul_ps(v, _mm_set1_ps(k)), a), zero), full);
      return round(_mm_and_ps(c, shows));
    };
    const __m128i alpha = round(_mm_mul_ps(_mm_min_ps(_mm_max_ps(a, zero), one), full));
    const __m128i pixel =
        _mm_or_si128(_mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_slli_epi32(channel(cr, r), 16)),
                     _mm_or_si128(_mm_slli_epi32(channel(cg, g), 8), channel(cb, b)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), pixel);
  }
#endif
  for (; x < count; ++x) {
    std::array<float, 4> sum = sums[x].Lanes();
    const float a = sum[0] * tint.a;
    sum[1] *= r;
    sum[2] *= g;
    sum[3] *= b;
    auto channel = [a](float v) { return RoundUp(a > 0 ? std::clamp(v / a, 0.0f, 255.0f) : 0.0f); };
    out[x] = RoundUp(Clamp01(a) * 255) << 24 | channel(sum[1]) << 16 | channel(sum[2]) << 8 |
             channel(sum[3]);
  }
}

}  // namespace

std::size_t SdlCanvas::ScaledKeyHash::operator()(const ScaledKey& k) const {
  std::uint64_t h = std::uint64_t(std::uint32_t(k.image)) * 0x9E3779B97F4A7C15ull;
  h ^= (std::uint64_t(std::uint32_t(k.width)) << 32 | std::uint32_t(k.height)) + (h << 6);
  h ^= std::uint64_t(k.rgb) * 0xC2B2AE3D27D4EB4Full + (h >> 2);
  return std::size_t(h);
}

SDL_Texture* SdlCanvas::MakeTexture(int width, int height, const std::uint32_t* argb, bool opaque) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, opaque ? opaqueFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888),
                        TextureAccess(), width, height);
  if (!texture) {
    Log::Warn(std::string("cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  RetainedFrame::Number(texture);
  if (argb) {
    SDL_UpdateTexture(texture, nullptr, argb, width * 4);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

int SdlCanvas::TextureAccess() const {
  // The software renderer's streaming textures hand out their pixels, which a recorded frame
  // copies and blends onto the window itself.
  return retain_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

void SdlCanvas::FillRects(const SDL_FRect* rects, int count, SDL_Color color) {
  if (recording_) {
    frame_.Fill(rects, count, color);
    return;
  }
  // Unblended fills are plain stores, many times cheaper than blending in software.
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectsF(renderer_, rects, count);
}

void SdlCanvas::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to) {
  if (recording_) {
    frame_.Copy(texture, from, to);
  } else {
    SDL_RenderCopy(renderer_, texture, from, &to);
  }
}

void SdlCanvas::Copy(SDL_Texture* texture, const SDL_FRect& to, float degrees,
                     SDL_RendererFlip flip) {
  const bool turned = degrees != 0 || flip != SDL_FLIP_NONE;
  if (recording_) {
    if (turned) {
      frame_.CopyTurned(texture, to, degrees, flip);
    } else {
      frame_.Copy(texture, to);
    }
  } else if (turned) {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &to, degrees, nullptr, flip);
  } else {
    SDL_RenderCopyF(renderer_, texture, nullptr, &to);
  }
}

void SdlCanvas::DestroyTexture(SDL_Texture* texture, bool drawnThisFrame) {
  // A frame being recorded may still copy it when it is played; the last frame's operations
  // know it only by its serial.
  if (recording_ && drawnThisFrame) {
    doomed_.push_back(texture);
  } else {
    SDL_DestroyTexture(texture);
  }
}

void SdlCanvas::Resample(const std::vector<std::uint32_t>& rgba, int width, int height, int toWidth,
                         int toHeight, Color tint, std::vector<std::uint32_t>& out) {
  // In premultiplied alpha, so transparent texels lend no colour to the edges. Across each
  // source row first, then down; a transparent texel adds nothing and is passed over.
  const Taps across = TentTaps(width, toWidth), down = TentTaps(height, toHeight);
  std::vector<Texel> row(static_cast<std::size_t>(width));
  std::vector<Texel> rows(std::size_t(toWidth) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* source = rgba.data() + std::size_t(y) * std::size_t(width);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = source[x];
      const float a = float(p & 255) / 255;
      row[std::size_t(x)] =
          Texel::Of(a, float(p >> 24) * a, float((p >> 16) & 255) * a, float((p >> 8) & 255) * a);
    }
    Texel* shrunk = rows.data() + std::size_t(y) * std::size_t(toWidth);
    for (int x = 0; x < toWidth; ++x) {
      Texel sum;
      for (int t = across.first[std::size_t(x)]; t < across.first[std::size_t(x) + 1]; ++t) {
        const int from = across.index[std::size_t(t)];
        if (source[from] & 255) {
          sum.AddScaled(row[std::size_t(from)], across.weight[std::size_t(t)]);
        }
      }
      shrunk[x] = sum;
    }
  }
  out.assign(std::size_t(toWidth) * std::size_t(toHeight), 0);
  std::vector<Texel> sums(static_cast<std::size_t>(toWidth));
  for (int y = 0; y < toHeight; ++y) {
    const int firstTap = down.first[std::size_t(y)], endTap = down.first[std::size_t(y) + 1];
    for (int x = 0; x < toWidth; ++x) {
      Texel sum;
      for (int t = firstTap; t < endTap; ++t) {
        sum.AddScaled(rows[std::size_t(down.index[std::size_t(t)]) * toWidth + x],
                      down.weight[std::size_t(t)]);
      }
      sums[std::size_t(x)] = sum;
    }
    PackTexels(sums.data(), toWidth, tint, out.data() + std::size_t(y) * toWidth);
  }
}

SdlCanvas::Discs::Discs(ImageStore& images) {
  for (int level = 0; level < DISC_LEVELS; ++level) {
    const int size = SMALLEST_DISC << level;
    const float r = size * 0.5f;
    std::vector<std::uint32_t> rgba(std::size_t(size) * size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        rgba[std::size_t(y) * size + x] =
            0xFFFFFF00u | std::uint32_t(std::lround(Clamp01(r - d) * 255));
      }
    }
    levels[std::size_t(level)] = images.Add(size, size, rgba);
  }
}

void SdlCanvas::PaintArt(ImageStore& images) {
  images.Shared<Discs>();
}

std::string SdlCanvas::FindFont() {
  return FindFontFile(FONT_PATTERN);
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, ImageStore& images, SDL_Surface* target,
                     std::optional<std::string> fontFile)
    : Canvas(images), renderer_(renderer), target_(target), discs_(images.Shared<Discs>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  prescale_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // The software renderer draws into a surface that keeps the last frame between frames.
  retain_ = prescale_;
  // Our pixels are laid out as ARGB8888, which a 24-bit window's RGB888 shares.
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_);
      window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
    opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
  }
  if (TTF_Init() != 0) {
    Log::Warn(std::string("text is off: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  if (!fontFile) {
    fontFile = FindFontFile(FONT_PATTERN);
  }
  if (fontFile->empty()) {
    Log::Warn(std::string("text is off: fontconfig finds no font for \"") + FONT_PATTERN +
              "\" (install fonts-dejavu-core)");
    return;
  }
  // Every size opens from these bytes: from the file, each glyph would be a seek and a read.
  // Mapped, the font takes only the pages of the glyphs and tables the text reads.
  fontData_.emplace(*fontFile);
  font_ = OpenFont(REFERENCE_POINTS);
  if (!font_) {
    Log::Warn("text is off, cannot open " + *fontFile + ": " +
              (fontData_->empty() ? "it cannot be read" : TTF_GetError()));
    fontData_.reset();
    return;
  }
}

TTF_Font* SdlCanvas::OpenFont(int pointSize) const {
  if (!fontData_ || fontData_->empty()) {
    return nullptr;
  }
  SDL_RWops* bytes = SDL_RWFromConstMem(fontData_->data(), int(fontData_->size()));
  constexpr int CLOSE_WITH_FONT = 1;
  return bytes ? TTF_OpenFontRW(bytes, CLOSE_WITH_FONT, pointSize) : nullptr;
}

SdlCanvas::~SdlCanvas() {
  if (paintAhead_) {
    StopPaintAhead();
  }
  for (SDL_Texture* texture : doomed_) {
    SDL_DestroyTexture(texture);
  }
  for (const CanvasTexture& t : textures_) {
    if (t.texture) {
      SDL_DestroyTexture(t.texture);
    }
  }
  for (ScaledTexture& entry : scaled_) {
    if (entry.texture) {
      SDL_DestroyTexture(entry.texture);
    }
  }
  for (auto& [key, entry] : texts_) {
    for (const ColouredText& coloured : entry.colours) {
      SDL_DestroyTexture(coloured.texture);
    }
  }
  for (const SolidEntry& entry : solids_) {
    SDL_DestroyTexture(entry.texture);
  }
  for (const SizedFont& sized : sizedFonts_) {
    TTF_CloseFont(sized.font);
  }
  if (font_) {
    TTF_CloseFont(font_);
  }
  if (ttfStarted_) {
    TTF_Quit();
  }
}

void SdlCanvas::SetView(const CameraState& camera, float unitsPerWorld, int pixelWidth,
                        int pixelHeight) {
  const float halfHeight = std::max(camera.orthographicSize, 0.0001f);
  pixelsPerUnit_ = float(pixelHeight) / (2 * halfHeight * unitsPerWorld);
  viewWidth_ = pixelWidth;
  viewHeight_ = pixelHeight;
  originX_ = pixelWidth * 0.5f - camera.position.x * unitsPerWorld * pixelsPerUnit_;
  originY_ = pixelHeight * 0.5f + camera.position.y * unitsPerWorld * pixelsPerUnit_;
  maxScaledBytes_ = std::clamp(SCALED_SCREENS * std::size_t(std::max(0, pixelWidth)) *
                                   std::size_t(std::max(0, pixelHeight)) * 4,
                               MIN_SCALED_BYTES, MAX_SCALED_BYTES);
  maxTextBytes_ =
      std::clamp(std::size_t(std::max(0, pixelWidth)) * std::size_t(std::max(0, pixelHeight)) / 2,
                 MIN_TEXT_BYTES, MAX_TEXT_BYTES);
}

void SdlCanvas::Clear(Color color) {
  pendingClear_ = ToSdl(color);
  ClearIfPending();
}

void SdlCanvas::BeginFrame(Color color) {
  pendingClear_ = ToSdl(color);
  prescaledThisFrame_ = 0;
  ++frameNumber_;
  if (paintAhead_ &&
      paintAhead_->painted.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    FinishPaintAhead();
  }
  DropUndrawn();
  direct_ = DirectSurface();
  if (retain_) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    frame_.Begin(width, height);
    recording_ = true;
  }
}

SDL_Surface* SdlCanvas::DirectSurface() const {
  if (!prescale_ || SDL_GetRenderTarget(renderer_)) {
    return nullptr;
  }
  SDL_Surface* surface = target_;
  if (!surface) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    surface = window ? SDL_GetWindowSurface(window) : nullptr;
  }
  if (!surface || (surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                   surface->format->format != SDL_PIXELFORMAT_RGB888)) {
    return nullptr;
  }
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  const bool whole = scaleX == 1 && scaleY == 1 && viewport.x == 0 && viewport.y == 0 &&
                     viewport.w == surface->w && viewport.h == surface->h &&
                     !SDL_RenderIsClipEnabled(renderer_);
  return whole ? surface : nullptr;
}

void SdlCanvas::EndFrame() {
  ClearIfPending();
  if (recording_) {
    recording_ = false;
    frame_.Play(renderer_, direct_);
    direct_ = nullptr;  // the window's surface may be made anew before the next frame
    for (SDL_Texture* texture : doomed_) {
      SDL_DestroyTexture(texture);
    }
    doomed_.clear();
  }
  if (paintNext_) {
    StartPaintAhead(*paintNext_);
    paintNext_.reset();
  }
}

bool SdlCanvas::PresentDrawnParts(SDL_Window* window) {
  // The software renderer draws into the window's surface, which SDL shows as a whole.
  if (!retain_ || !window || SDL_RenderGetWindow(renderer_) != window) {
    return false;
  }
  SDL_RenderFlush(renderer_);
  const std::vector<SDL_Rect>& parts = frame_.DrawnParts();
  return parts.empty() ||
         SDL_UpdateWindowSurfaceRects(window, parts.data(), int(parts.size())) == 0;
}

void SdlCanvas::ClearIfPending() {
  if (pendingClear_) {
    SDL_Color c = *pendingClear_;
    pendingClear_.reset();
    c.a = 255;
    if (recording_) {
      // Played part by part, so as a fill: SDL's clear would ignore the part's clip.
      int width = 0, height = 0;
      SDL_GetRendererOutputSize(renderer_, &width, &height);
      const SDL_FRect whole{0, 0, float(width), float(height)};
      frame_.Fill(&whole, 1, c);
      return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
  }
}

SDL_FPoint SdlCanvas::ToPixels(Vec3 p) const {
  return {originX_ + p.x * pixelsPerUnit_, originY_ - p.y * pixelsPerUnit_};
}

SDL_Texture* SdlCanvas::UploadTexture(ImageId image, const ImageStore::Image& stored) {
  SDL_Texture* texture = MakeTexture(stored.width, stored.height, nullptr, stored.opaque);
  if (!texture) {
    return nullptr;
  }
  // A band of rows at a time: an image without pixels is painted in larger bands, which its
  // painter shares among a few threads. Where the texture hands out its pixels (the software
  // renderer's), the rows are copied or painted straight into it, so a full-screen board
  // needs no band beside it; elsewhere they go through a scratch that goes with the upload.
  constexpr int BAND_ROWS = 64;
  const int bandRows = stored.rgba.empty() ? PAINTED_BAND_ROWS : BAND_ROWS;
  const std::size_t width = std::size_t(stored.width);
  void* pixels = nullptr;
  int pitch = 0;
  bool inPlace = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
  if (inPlace && std::size_t(pitch) != width * 4) {
    SDL_UnlockTexture(texture);
    inPlace = false;
  }
  std::vector<std::uint32_t> band;
  for (int top = 0; top < stored.height; top += bandRows) {
    const int rows = std::min(bandRows, stored.height - top);
    std::uint32_t* out = static_cast<std::uint32_t*>(pixels) + width * std::size_t(top);
    if (!inPlace) {
      band.resize(width * std::size_t(rows));
      out = band.data();
    }
    Images().CopyRows(image, top, top + rows, out);
    ToArgb(out, width * std::size_t(rows));
    if (!inPlace) {
      const SDL_Rect rect{0, top, stored.width, rows};
      SDL_UpdateTexture(texture, &rect, out, stored.width * 4);
    }
  }
  if (inPlace) {
    SDL_UnlockTexture(texture);
  }
  return texture;
}

void SdlCanvas::ReleaseImage(ImageId image) {
  if (!Images().Find(image)) {
    return;
  }
  if (paintAhead_ && paintAhead_->image == image.id) {
    StopPaintAhead();
  }
  Canvas::ReleaseImage(image);
  if (std::size_t(image.id) < textures_.size()) {
    CanvasTexture& own = textures_[std::size_t(image.id)];
    if (own.texture) {
      // An old level's board goes before the next one's is made in the same frame.
      DestroyTexture(own.texture, own.lastFrame == frameNumber_);
    }
    own = {};
  }
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    const auto next = std::next(it);
    if (it->key.image == image.id) {
      DropScaled(it);
    }
    it = next;
  }
}

void SdlCanvas::PrepareImage(ImageId image) {
  const ImageStore::Image* stored = Images().Find(image);
  if (!stored) {
    return;
  }
  if (paintAhead_ && paintAhead_->image == image.id &&
      paintAhead_->generation == stored->generation) {
    if (preparing_) {
      FinishPaintAhead();  // nothing shows this frame: it has the time
    }
    return;
  }
  // Started once this frame is drawn, so that its painting does not slow the frame down.
  paintNext_ = image;
}

void SdlCanvas::StartPaintAhead(ImageId image) {
  const ImageStore::Image* stored = Images().Find(image);
  // Only the software renderer's streaming textures hand out their pixels to paint into.
  if (!stored || !stored->rgba.empty() || !stored->repaint ||
      TextureAccess() != SDL_TEXTUREACCESS_STREAMING) {
    return;
  }
  if (textures_.size() <= std::size_t(image.id)) {
    textures_.resize(std::size_t(image.id) + 1);
  }
  if (const CanvasTexture& own = textures_[std::size_t(image.id)];
      own.texture && own.generation == stored->generation) {
    return;
  }
  if (paintAhead_) {
    StopPaintAhead();
  }
  const int width = stored->width, height = stored->height;
  SDL_Texture* texture = MakeTexture(width, height, nullptr, stored->opaque);
  if (!texture) {
    return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  auto stop = std::make_shared<std::atomic<bool>>(false);
  std::future<bool> painted;
  try {
    painted = std::async(
        std::launch::async, [paint = stored->repaint, width, height, pixels, pitch, stop] {
          return PaintInto(paint, width, height, static_cast<std::uint8_t*>(pixels), pitch, *stop);
        });
  } catch (const std::system_error&) {
    SDL_UnlockTexture(texture);
    SDL_DestroyTexture(texture);  // no thread to spare: painted as usual when drawn
    return;
  }
  CanvasTexture& own = textures_[std::size_t(image.id)];
  if (own.texture) {
    SDL_DestroyTexture(own.texture);  // a stale one, and the frame is over
  }
  own = {texture, stored->generation, frameNumber_};
  paintAhead_ =
      PaintAhead{image.id, stored->generation, texture, std::move(stop), std::move(painted)};
}

void SdlCanvas::FinishPaintAhead() {
  PaintAhead job = std::move(*paintAhead_);
  paintAhead_.reset();
  const bool whole = job.painted.get();
  SDL_UnlockTexture(job.texture);
  if (!whole) {
    // Never drawn, so no recorded frame copies it.
    SDL_DestroyTexture(job.texture);
    textures_[std::size_t(job.image)] = {};
  }
}

void SdlCanvas::StopPaintAhead() {
  *paintAhead_->stop = true;
  FinishPaintAhead();
}

SDL_Texture* SdlCanvas::TextureOf(ImageId image, bool& opaque) {
  if (paintAhead_ && paintAhead_->image == image.id) {
    FinishPaintAhead();
  }
  const ImageStore::Image* found = Images().Find(image);
  if (!found) {
    return nullptr;
  }
  const ImageStore::Image& stored = *found;
  if (textures_.size() <= std::size_t(image.id)) {
    textures_.resize(std::size_t(image.id) + 1);
  }
  CanvasTexture& own = textures_[std::size_t(image.id)];
  own.lastFrame = frameNumber_;
  if (own.generation != stored.generation) {
    if (own.texture) {
      DestroyTexture(own.texture);
    }
    own.texture = UploadTexture(image, stored);
    own.generation = stored.generation;
  }
  opaque = stored.opaque;
  return own.texture;
}

SDL_Texture* SdlCanvas::ScaledTextureOf(ImageId image, int width, int height, Color tint,
                                        bool& opaque) {
  const ImageStore::Image* found = Images().Find(image);
  if (!found) {
    return nullptr;
  }
  const ImageStore::Image& stored = *found;
  const SDL_Color t = ToSdl(tint);
  const ScaledKey key{image.id, width, height,
                      std::uint32_t(t.r) << 16 | std::uint32_t(t.g) << 8 | std::uint32_t(t.b)};
  auto indexed = scaledIndex_.find(key);
  if (indexed != scaledIndex_.end() && indexed->second->generation != stored.generation) {
    DropScaled(indexed->second);
    indexed = scaledIndex_.end();
  }
  ScaledList::iterator it;
  if (indexed == scaledIndex_.end()) {
    if (scaled_.size() >= MAX_SCALED_TEXTURES) {
      DropScaled(std::prev(scaled_.end()));
    }
    scaled_.push_front(ScaledTexture{key, nullptr, stored.generation, 0, frameNumber_, 0});
    it = scaled_.begin();
    scaledIndex_.emplace(key, it);
  } else {
    it = indexed->second;
    scaled_.splice(scaled_.begin(), scaled_, it);
  }
  ScaledTexture& entry = *it;
  // Sizes and tints that keep changing (a pulse, a shrinking ball, particles) are left to
  // SDL; a pair drawn again and again gets its own copy with the tint's colour painted in.
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  if (pixels > STEADY_COPY_PIXELS && entry.lastFrame + 1 < frameNumber_) {
    entry.requests = 0;  // a frame went by without it
  }
  entry.lastFrame = frameNumber_;
  const std::size_t allowance = preparing_ ? PREPARE_PIXELS_PER_FRAME : PRESCALE_PIXELS_PER_FRAME;
  if (!entry.texture && (++entry.requests >= PRESCALE_AFTER || preparing_) &&
      (prescaledThisFrame_ == 0 || prescaledThisFrame_ + pixels <= allowance)) {
    prescaledThisFrame_ += pixels;
    const std::size_t bytes = pixels * 4;
    // The least recently drawn go first; this entry, at the front, holds no texture yet.
    while (scaledBytes_ + bytes > maxScaledBytes_ && scaledBytes_ > 0) {
      DropScaled(std::prev(scaled_.end()));
    }
    Resample(Images().Painted(image)->rgba, stored.width, stored.height, width, height,
             {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, 1}, resampled_);
    Images().DropPixels(image);
    entry.texture = MakeTexture(width, height, resampled_.data(), stored.opaque);
    if (entry.texture) {
      entry.bytes = bytes;
      scaledBytes_ += bytes;
    }
  }
  opaque = stored.opaque;
  return entry.texture;
}

void SdlCanvas::DropScaled(ScaledList::iterator it) {
  if (it->texture) {
    scaledBytes_ -= std::min(scaledBytes_, it->bytes);
    DestroyTexture(it->texture, it->lastFrame == frameNumber_);
  }
  scaledIndex_.erase(it->key);
  scaled_.erase(it);
}

void SdlCanvas::DropUndrawn() {
  DropUndrawnColours();
  if (frameNumber_ <= KEEP_UNDRAWN_FRAMES) {
    return;
  }
  const std::uint64_t oldest = frameNumber_ - KEEP_UNDRAWN_FRAMES;
  // The list runs from the most recently drawn, so the undrawn are at its end.
  while (!scaled_.empty() && scaled_.back().lastFrame < oldest) {
    DropScaled(std::prev(scaled_.end()));
  }
  if (frameNumber_ % UNDRAWN_SWEEP_FRAMES != 0) {
    return;
  }
  for (CanvasTexture& own : textures_) {
    if (own.texture && own.lastFrame < oldest &&
        !(paintAhead_ && paintAhead_->texture == own.texture)) {
      DestroyTexture(own.texture);
      own = {};  // made again, from the store's pixels, if it is drawn again
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    it = it->second.lastFrame < oldest ? DropText(it) : std::next(it);
  }
}

void SdlCanvas::DropUndrawnColours() {
  if (colouredTexts_ == 0) {
    return;
  }
  // Counting labels and popping sizes make a new string each frame, a texture of four bytes a
  // pixel per colour that no later frame copies; the coverage makes it again when one does.
  for (auto& [key, entry] : texts_) {
    std::erase_if(entry.colours, [this](const ColouredText& coloured) {
      if (coloured.lastFrame + 1 >= frameNumber_) {
        return false;
      }
      DestroyTexture(coloured.texture, false);
      --colouredTexts_;
      return true;
    });
  }
}

SdlCanvas::TextMap::iterator SdlCanvas::DropText(TextMap::iterator it) {
  textBytes_ -= std::min(textBytes_, it->second.coverage.size());
  for (const ColouredText& coloured : it->second.colours) {
    DestroyTexture(coloured.texture, coloured.lastFrame == frameNumber_);
    --colouredTexts_;
  }
  return texts_.erase(it);
}

void SdlCanvas::DrawImage(ImageId image, Vec3 center, float width, float height, float degrees,
                          Color tint) {
  if (tint.a <= 0) {
    return;
  }
  const SDL_FPoint c = ToPixels(center);
  const float w = std::fabs(width) * pixelsPerUnit_;
  const float h = std::fabs(height) * pixelsPerUnit_;
  // Off the view (far trees and buttons), an image is not drawn, nor copied or scaled for.
  const float reach = std::hypot(w, h) * 0.5f + 1;
  if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > float(viewWidth_) ||
      c.y - reach > float(viewHeight_)) {
    return;
  }
  const int flip = (width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (height < 0 ? SDL_FLIP_VERTICAL : 0);
  const bool upright = flip == 0 && std::fabs(degrees) < 0.01f;
  const int iw = std::max(1, int(std::lround(w))), ih = std::max(1, int(std::lround(h)));
  // Drawn at its own size, an image is copied pixel for pixel. The software renderer also
  // scales and blends in separate passes through a temporary surface, so there an image
  // drawn at another size again and again is resampled once to that size instead.
  const SDL_Color t = ToSdl(tint);
  const bool untinted = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;
  bool exact = false, baked = false, opaque = false;
  SDL_Texture* texture = nullptr;
  if (upright) {
    if (const ImageStore::Image* found = Images().Find(image)) {
      const ImageStore::Image& stored = *found;
      if (stored.width == iw && stored.height == ih && untinted) {
        texture = TextureOf(image, opaque);
      } else if (prescale_ && iw <= MAX_PRESCALED_SIZE && ih <= MAX_PRESCALED_SIZE) {
        // Modulated blits are the software renderer's slowest: the tint is painted in too.
        texture = ScaledTextureOf(image, iw, ih, tint, opaque);
        baked = texture != nullptr;
      } else if (stored.width == iw && stored.height == ih) {
        texture = TextureOf(image, opaque);
      }
      exact = texture != nullptr;
    }
  }
  if (!texture) {
    texture = TextureOf(image, opaque);
  }
  if (!texture || preparing_) {
    return;
  }
  // Opaque art (the board) is copied straight: far cheaper for the software renderer.
  const bool straight = opaque && t.a == 255;
  SDL_SetTextureBlendMode(texture, straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, baked ? 255 : t.r, baked ? 255 : t.g, baked ? 255 : t.b);
  SDL_SetTextureAlphaMod(texture, t.a);
  if (exact) {
    const SDL_Rect dst{int(std::lround(c.x - float(iw) * 0.5f)),
                       int(std::lround(c.y - float(ih) * 0.5f)), iw, ih};
    // An opaque image over the whole view leaves nothing of the clear to see.
    if (straight && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= viewWidth_ &&
        dst.y + dst.h >= viewHeight_) {
      pendingClear_.reset();
    }
    ClearIfPending();
    Copy(texture, nullptr, dst);
    return;
  }
  ClearIfPending();
  const SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  if (upright) {
    Copy(texture, dst, 0, SDL_FLIP_NONE);
  } else {
    // SDL turns clockwise on a y-down screen; our angles are counter-clockwise, y up.
    Copy(texture, dst, -degrees, SDL_RendererFlip(flip));
  }
}

void SdlCanvas::FillCircle(Vec3 center, float radius, Color color) {
  const float r = radius * pixelsPerUnit_;
  if (r <= 0 || color.a <= 0) {
    return;
  }
  // The smallest disc at least as large, so edges stay smooth at any size.
  int level = 0;
  while (level + 1 < DISC_LEVELS && (SMALLEST_DISC << level) < r * 2) {
    ++level;
  }
  DrawImage(discs_.levels[std::size_t(level)], center, 2 * radius, 2 * radius, 0, color);
}

void SdlCanvas::FillRect(Vec3 center, float width, float height, float degrees, Color color) {
  if (color.a <= 0 || preparing_) {
    return;
  }
  const SDL_Color c = ToSdl(color);
  const SDL_FPoint p = ToPixels(center);
  const float hw = std::fabs(width) * 0.5f * pixelsPerUnit_;
  const float hh = std::fabs(height) * 0.5f * pixelsPerUnit_;
  if (std::fabs(degrees) < 0.01f) {
    const SDL_FRect rect{p.x - hw, p.y - hh, 2 * hw, 2 * hh};
    if (c.a < 255 && prescale_) {
      // A translucent rectangle (a fade over the whole screen) goes the way of translucent
      // spans, on the pixels SDL would fill: its corner and size cut to whole pixels.
      const int left = std::max(0, int(rect.x)), top = std::max(0, int(rect.y));
      const int right = std::min(viewWidth_, int(rect.x) + std::max(int(rect.w), 1));
      const int bottom = std::min(viewHeight_, int(rect.y) + std::max(int(rect.h), 1));
      if (right > left && bottom > top) {
        spans_.clear();
        spans_.push_back({float(left), float(top), float(right - left), float(bottom - top)});
        FlushSpans(c);
      }
      return;
    }
    ClearIfPending();
    FillRects(&rect, 1, c);
    return;
  }
  const float s = std::sin(degrees * DEG_TO_RAD), co = std::cos(degrees * DEG_TO_RAD);
  auto corner = [&](float x, float y) {
    // Turn counter-clockwise in y-up units, which is clockwise on the y-down screen.
    return SDL_FPoint{p.x + x * co + y * s, p.y - (x * s - y * co)};
  };
  spans_.clear();
  const SDL_FPoint corners[] = {corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh)};
  AddSpans(corners, 4);
  FlushSpans(c);
}

void SdlCanvas::AddDisc(SDL_FPoint center, float pixelRadius) {
  const int segments = std::clamp(int(pixelRadius * 0.8f) + 6, 8, 48);
  scratchPoints_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = float(i) / float(segments) * 6.2831853f;
    scratchPoints_.push_back(
        {center.x + pixelRadius * std::cos(a), center.y + pixelRadius * std::sin(a)});
  }
  AddSpans(scratchPoints_.data(), scratchPoints_.size());
}

// Row by row (even-odd rule, so concave outlines such as stars come out right). SDL's
// software triangles walk their whole bounding box, which makes long thin triangles dear;
// spans cost only the pixels they cover.
void SdlCanvas::AddSpans(const SDL_FPoint* points, std::size_t count) {
  float top = 1e30f, bottom = -1e30f;
  for (std::size_t i = 0; i < count; ++i) {
    top = std::min(top, points[i].y);
    bottom = std::max(bottom, points[i].y);
  }
  const int firstRow = std::max(0, int(std::floor(top)));
  const int lastRow = std::min(viewHeight_ - 1, int(std::ceil(bottom)));
  for (int row = firstRow; row <= lastRow; ++row) {
    const float y = float(row) + 0.5f;
    crossings_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const SDL_FPoint a = points[i];
      const SDL_FPoint b = points[(i + 1) % count];
      if ((a.y <= y) != (b.y <= y)) {
        crossings_.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings_.begin(), crossings_.end());
    for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
      const float left = std::max(0.0f, std::round(crossings_[i]));
      const float right = std::min(float(viewWidth_), std::round(crossings_[i + 1]));
      if (right > left) {
        spans_.push_back({left, float(row), right - left, 1});
      }
    }
  }
}

void SdlCanvas::FlushSpans(SDL_Color color) {
  if (spans_.empty()) {
    return;
  }
  MergeSpans();
  FillSpans(color);
}

void SdlCanvas::MergeSpans() {
  if (spans_.empty()) {
    return;
  }
  // Rows of one width in a row (the middle of a panel) become one rectangle.
  std::size_t kept = 0;
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    SDL_FRect& last = spans_[kept];
    const SDL_FRect& next = spans_[i];
    if (next.x == last.x && next.w == last.w && next.y == last.y + last.h) {
      last.h += next.h;
    } else {
      spans_[++kept] = next;
    }
  }
  spans_.resize(kept + 1);
}

void SdlCanvas::FillSpans(SDL_Color color) {
  if (spans_.empty()) {
    return;
  }
  ClearIfPending();
  SDL_Texture* solid = color.a < 255 && prescale_ ? SolidTexture(color) : nullptr;
  if (!solid) {
    FillRects(spans_.data(), int(spans_.size()), color);
    spans_.clear();
    return;
  }
  // The software renderer blends a fill pixel by pixel, but copies an image of no alpha of
  // its own at one opacity two pixels at a time.
  SDL_SetTextureAlphaMod(solid, color.a);
  if (recording_) {
    frame_.FillSolid(solid, SOLID_ROWS, spans_.data(), int(spans_.size()), color);
  } else {
    RetainedFrame::CopySolid(renderer_, solid, SOLID_ROWS, spans_.data(), int(spans_.size()));
  }
  spans_.clear();
}

void SdlCanvas::UniteOpaqueSpans() {
  // An opaque fill stores its colour whatever lies below, so the overlaps of a line's segments
  // and joins can be filled once: row by row, overlapping or touching spans join.
  std::sort(spans_.begin(), spans_.end(), [](const SDL_FRect& a, const SDL_FRect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::size_t kept = 0;
  for (std::size_t i = 1; i < spans_.size(); ++i) {
    SDL_FRect& last = spans_[kept];
    const SDL_FRect& next = spans_[i];
    if (next.y == last.y && next.x <= last.x + last.w) {
      last.w = std::max(last.w, next.x + next.w - last.x);
    } else {
      spans_[++kept] = next;
    }
  }
  spans_.resize(kept + 1);
}

SDL_Texture* SdlCanvas::SolidTexture(SDL_Color color) {
  const std::uint32_t rgb =
      std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | std::uint32_t(color.b);
  ++solidUses_;
  for (SolidEntry& entry : solids_) {
    if (entry.rgb == rgb && entry.width >= viewWidth_) {
      entry.lastUse = solidUses_;
      return entry.texture;
    }
  }
  if (solids_.size() >= MAX_SOLID_TEXTURES) {
    const auto oldest =
        std::min_element(solids_.begin(), solids_.end(),
                         [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
    DestroyTexture(oldest->texture);
    solids_.erase(oldest);
  }
  const int width = std::max(1, viewWidth_);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STATIC, width, SOLID_ROWS);
  if (!texture) {
    return nullptr;
  }
  RetainedFrame::Number(texture);
  const std::vector<std::uint32_t> pixels(std::size_t(width) * SOLID_ROWS, 0xFF000000u | rgb);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  solids_.push_back({rgb, width, texture, solidUses_});
  return texture;
}

// Translucent lines darken slightly where a segment meets its round join; the game draws its
// wide translucent strokes as pre-rendered images instead.
void SdlCanvas::DrawPolyline(const std::vector<Vec3>& points, float thickness, Color color) {
  if (points.empty() || color.a <= 0 || thickness <= 0) {
    return;
  }
  const float half = thickness * 0.5f * pixelsPerUnit_;
  const SDL_Color c = ToSdl(color);
  strokePoints_.clear();
  for (const Vec3& point : points) {
    strokePoints_.push_back(ToPixels(point));
  }
  if (StrokeEntry* kept = KeptStroke(c.a == 255, half)) {
    if (!preparing_) {
      spans_.assign(kept->spans.begin(), kept->spans.end());
      FillSpans(c);
    }
    return;
  }
  spans_.clear();
  SDL_FPoint previous = strokePoints_.front();
  AddDisc(previous, half);
  for (std::size_t i = 1; i < strokePoints_.size(); ++i) {
    const SDL_FPoint p = strokePoints_[i];
    const float dx = p.x - previous.x, dy = p.y - previous.y;
    const float length = std::hypot(dx, dy);
    if (length < 0.01f) {
      continue;
    }
    const float nx = -dy / length * half, ny = dx / length * half;
    const SDL_FPoint quad[] = {{previous.x + nx, previous.y + ny},
                               {p.x + nx, p.y + ny},
                               {p.x - nx, p.y - ny},
                               {previous.x - nx, previous.y - ny}};
    AddSpans(quad, 4);
    AddDisc(p, half);
    previous = p;
  }
  if (c.a == 255 && !spans_.empty()) {
    UniteOpaqueSpans();
  }
  MergeSpans();
  if (spans_.size() >= MIN_KEPT_SPANS) {
    KeepStroke(c.a == 255, half);
  }
  if (preparing_) {
    spans_.clear();  // a wide line hidden now keeps its rows for the frames that show it
    return;
  }
  FillSpans(c);
}

void SdlCanvas::KeepStroke(bool opaque, float half) {
  if (strokes_.size() >= MAX_KEPT_STROKES) {
    strokes_.erase(
        std::min_element(strokes_.begin(), strokes_.end(),
                         [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));
  }
  strokes_.push_back({strokePoints_, half, opaque, viewWidth_, viewHeight_, spans_, ++strokeUses_});
}

SdlCanvas::StrokeEntry* SdlCanvas::KeptStroke(bool opaque, float half) {
  for (StrokeEntry& entry : strokes_) {
    if (entry.opaque == opaque && entry.half == half && entry.viewWidth == viewWidth_ &&
        entry.viewHeight == viewHeight_ && entry.points.size() == strokePoints_.size() &&
        std::equal(entry.points.begin(), entry.points.end(), strokePoints_.begin(),
                   [](SDL_FPoint a, SDL_FPoint b) { return a.x == b.x && a.y == b.y; })) {
      entry.lastUse = ++strokeUses_;
      return &entry;
    }
  }
  return nullptr;
}

void SdlCanvas::AddPolygonSpans(const std::vector<Vec3>& points) {
  scratchPoints_.clear();
  for (const Vec3& p : points) {
    scratchPoints_.push_back(ToPixels(p));
  }
  AddSpans(scratchPoints_.data(), scratchPoints_.size());
}

void SdlCanvas::SetShape(const std::vector<Vec3>& outline, const std::vector<Vec3>* cover) {
  shapePoints_.clear();
  for (const Vec3& p : outline) {
    shapePoints_.push_back(ToPixels(p));
  }
  shapeOutline_ = shapePoints_.size();
  if (cover) {
    for (const Vec3& p : *cover) {
      shapePoints_.push_back(ToPixels(p));
    }
  }
}

const std::vector<SDL_FRect>* SdlCanvas::KeptShape() {
  for (ShapeEntry& entry : shapes_) {
    if (entry.outline == shapeOutline_ && entry.viewWidth == viewWidth_ &&
        entry.viewHeight == viewHeight_ && entry.points.size() == shapePoints_.size() &&
        std::equal(entry.points.begin(), entry.points.end(), shapePoints_.begin(),
                   [](SDL_FPoint a, SDL_FPoint b) { return a.x == b.x && a.y == b.y; })) {
      entry.lastUse = ++shapeUses_;
      return &entry.spans;
    }
  }
  return nullptr;
}

void SdlCanvas::KeepShape(std::size_t rows) {
  if (rows < MIN_KEPT_SHAPE_ROWS) {
    return;
  }
  if (shapes_.size() >= MAX_KEPT_SHAPES) {
    shapes_.erase(
        std::min_element(shapes_.begin(), shapes_.end(),
                         [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));
  }
  shapes_.push_back({shapePoints_, shapeOutline_, viewWidth_, viewHeight_, spans_, ++shapeUses_});
}

void SdlCanvas::FillPolygon(const std::vector<Vec3>& points, Color color) {
  if (points.size() < 3 || color.a <= 0 || preparing_) {
    return;
  }
  SetShape(points, nullptr);
  if (const std::vector<SDL_FRect>* kept = KeptShape()) {
    spans_.assign(kept->begin(), kept->end());
    FillSpans(ToSdl(color));
    return;
  }
  spans_.clear();
  AddSpans(shapePoints_.data(), shapePoints_.size());
  const std::size_t rows = spans_.size();
  MergeSpans();
  KeepShape(rows);
  FillSpans(ToSdl(color));
}

void SdlCanvas::FillPolygonUnder(const std::vector<Vec3>& points, const std::vector<Vec3>& cover,
                                 Color color) {
  if (points.size() < 3 || color.a <= 0 || preparing_) {
    return;
  }
  SetShape(points, &cover);
  if (const std::vector<SDL_FRect>* kept = KeptShape()) {
    spans_.assign(kept->begin(), kept->end());
    FillSpans(ToSdl(color));
    return;
  }
  // The cover is filled with these same spans right after, so what they hide is never seen.
  spans_.clear();
  if (cover.size() >= 3) {
    AddPolygonSpans(cover);
  }
  coverSpans_.swap(spans_);
  spans_.clear();
  AddPolygonSpans(points);
  leftSpans_.clear();
  rightSpans_.clear();
  std::size_t c = 0;  // both lists run down the rows
  for (const SDL_FRect& span : spans_) {
    while (c < coverSpans_.size() && coverSpans_[c].y < span.y) {
      ++c;
    }
    // A convex cover has one span in a row; the parts of the span either side of it stay.
    float left = span.x;
    const float right = span.x + span.w;
    if (c < coverSpans_.size() && coverSpans_[c].y == span.y) {
      const SDL_FRect& hidden = coverSpans_[c];
      if (hidden.x > left) {
        leftSpans_.push_back({left, span.y, std::min(hidden.x, right) - left, 1});
      }
      left = std::max(left, hidden.x + hidden.w);
    }
    if (right > left) {
      rightSpans_.push_back({left, span.y, right - left, 1});
    }
  }
  // Each side in its own run, so MergeSpans joins the rows of a side into one rectangle.
  spans_.assign(leftSpans_.begin(), leftSpans_.end());
  spans_.insert(spans_.end(), rightSpans_.begin(), rightSpans_.end());
  MergeSpans();
  KeepShape(coverSpans_.size());
  FillSpans(ToSdl(color));
}

SDL_Texture* SdlCanvas::TextFor(std::string_view text, int pointSize, SDL_Color color,
                                const TextEntry*& found) {
  ++textUses_;
  const std::uint32_t rgb =
      std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | std::uint32_t(color.b);
  auto it = texts_.find(TextKeyView{text, pointSize});
  if (it == texts_.end()) {
    TextEntry made;
    std::string owned(text);
    if (!RenderCoverage(owned, pointSize, made)) {
      return nullptr;
    }
    // Counting labels make a new string every frame: the oldest go once the strings would
    // take more than their share of memory.
    const std::size_t bytes = made.coverage.size();
    while (!texts_.empty() &&
           (texts_.size() >= MAX_CACHED_TEXTS || textBytes_ + bytes > maxTextBytes_)) {
      DropText(std::min_element(texts_.begin(), texts_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
      }));
    }
    textBytes_ += bytes;
    it = texts_.emplace(TextKey{std::move(owned), pointSize}, std::move(made)).first;
  }
  TextEntry& entry = it->second;
  entry.lastUsed = textUses_;
  entry.lastFrame = frameNumber_;
  found = &entry;
  for (ColouredText& coloured : entry.colours) {
    if (coloured.rgb == rgb) {
      coloured.lastFrame = frameNumber_;
      return coloured.texture;
    }
  }
  SDL_Texture* texture = ColourText(entry, rgb);
  if (texture) {
    entry.colours.push_back({rgb, texture, frameNumber_});
    ++colouredTexts_;
  }
  return texture;
}

bool SdlCanvas::RenderCoverage(const std::string& text, int pointSize, TextEntry& entry) {
  TTF_Font* font = FontAt(pointSize);
  if (!font) {
    return false;
  }
  // Blended text is its colour in every pixel at the glyphs' coverage, whatever the colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    surface = converted;
  }
  if (!surface) {
    return false;
  }
  entry.width = surface->w;
  entry.height = surface->h;
  entry.ascent = TTF_FontAscent(font);
  entry.coverage.resize(std::size_t(surface->w) * std::size_t(surface->h));
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch);
    std::uint8_t* out = entry.coverage.data() + std::size_t(y) * std::size_t(surface->w);
    for (int x = 0; x < surface->w; ++x) {
      out[x] = std::uint8_t(row[x] >> 24);
    }
  }
  SDL_FreeSurface(surface);
  return true;
}

SDL_Texture* SdlCanvas::ColourText(const TextEntry& entry, std::uint32_t rgb) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, TextureAccess(),
                                           entry.width, entry.height);
  if (!texture) {
    return nullptr;
  }
  // Written in place where the texture hands out its pixels (the software renderer's).
  void* pixels = nullptr;
  int pitch = 0;
  std::vector<std::uint32_t> argb;
  const bool locked = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
  if (!locked) {
    argb.resize(entry.coverage.size());
    pixels = argb.data();
    pitch = entry.width * 4;
  }
  for (int y = 0; y < entry.height; ++y) {
    const std::uint8_t* alpha = entry.coverage.data() + std::size_t(y) * std::size_t(entry.width);
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                 std::ptrdiff_t(y) * pitch);
    for (int x = 0; x < entry.width; ++x) {
      row[x] = std::uint32_t(alpha[x]) << 24 | rgb;
    }
  }
  if (locked) {
    SDL_UnlockTexture(texture);
  } else if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  RetainedFrame::Number(texture);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void SdlCanvas::DrawText(std::string_view text, Vec3 position, float size, Color color,
                         TextAlign align) {
  if (!font_ || text.empty() || color.a <= 0) {
    return;
  }
  const float capPixels = size * pixelsPerUnit_;
  const int pointSize = int(std::lround(capPixels / CAP_HEIGHT_PER_POINT));
  if (pointSize < MIN_POINT_SIZE) {
    return;
  }
  const SDL_FPoint p = ToPixels(position);
  // Text wholly off the view (the map's far buttons) is neither made nor drawn: a face's
  // ascent and descent lie within these multiples of its size, and the measured width within
  // a tenth of the drawn one.
  const float em = float(pointSize);
  const float baseline = p.y + capPixels * 0.5f;
  if (baseline + 0.5f * em < 0 || baseline - 1.25f * em > float(viewHeight_)) {
    return;
  }
  const float measured = MeasureText(text, size) * pixelsPerUnit_ * 1.1f + em;
  const float start = align == TextAlign::Center  ? p.x - measured * 0.5f
                      : align == TextAlign::Right ? p.x - measured
                                                  : p.x - em;
  if (start > float(viewWidth_) || start + measured + em < 0) {
    return;
  }
  const SDL_Color c = ToSdl(color);
  const TextEntry* entry = nullptr;
  SDL_Texture* texture = TextFor(text, std::min(pointSize, MAX_POINT_SIZE), c, entry);
  if (!texture || preparing_) {
    return;
  }
  float left = p.x;
  if (align == TextAlign::Center) {
    left -= entry->width * 0.5f;
  } else if (align == TextAlign::Right) {
    left -= float(entry->width);
  }
  const SDL_FRect dst{std::round(left), std::round(baseline - float(entry->ascent)),
                      float(entry->width), float(entry->height)};
  SDL_SetTextureAlphaMod(texture, c.a);
  ClearIfPending();
  Copy(texture, dst, 0, SDL_FLIP_NONE);
}

TTF_Font* SdlCanvas::FontAt(int pointSize) {
  ++fontUses_;
  for (SizedFont& sized : sizedFonts_) {
    if (sized.pointSize == pointSize) {
      sized.lastUse = fontUses_;
      return sized.font;
    }
  }
  if (sizedFonts_.size() < MAX_OPEN_SIZES) {
    if (TTF_Font* font = OpenFont(pointSize)) {
      sizedFonts_.push_back({font, pointSize, fontUses_});
      return font;
    }
    if (sizedFonts_.empty()) {
      return nullptr;
    }
  }
  SizedFont& oldest = *std::min_element(
      sizedFonts_.begin(), sizedFonts_.end(),
      [](const SizedFont& a, const SizedFont& b) { return a.lastUse < b.lastUse; });
  TTF_SetFontSize(oldest.font, pointSize);
  oldest.pointSize = pointSize;
  oldest.lastUse = fontUses_;
  return oldest.font;
}

float SdlCanvas::MeasureText(std::string_view text, float size) {
  if (!font_ || text.empty()) {
    return float(text.size()) * size * 0.6f;
  }
  // Labels are measured every frame: each string once, at the reference size.
  scratchText_.assign(text);  // SDL_ttf wants a terminated string
  if (const auto it = measured_.find(scratchText_); it != measured_.end()) {
    return it->second * size;
  }
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font_, scratchText_.c_str(), &width, &height) != 0) {
    return float(text.size()) * size * 0.6f;
  }
  if (measured_.size() >= MAX_MEASURED_TEXTS) {
    measured_.clear();
  }
  const float perSize = float(width) / (CAP_HEIGHT_PER_POINT * REFERENCE_POINTS);
  measured_.emplace(scratchText_, perSize);
  return perSize * size;
}
