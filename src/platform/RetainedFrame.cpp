#include "platform/RetainedFrame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Operations searched ahead for the next one that matches, past one that came or went.
constexpr std::size_t LOOK_AHEAD = 48;
// Past this share of the view, drawing the parts costs more than drawing the whole.
constexpr double MOST_OF_THE_VIEW = 0.6;
// Parts this large in all are drawn by several threads, a large one in a few bands a thread
// so that the bands SDL must draw (on the playing thread) leave the others work.
constexpr long BANDED_AREA = 1L << 16;
constexpr int BANDS_PER_THREAD = 2;
// Scaled copies of at least this many pixels are stretched on all threads before a frame
// shared among them is drawn (a boss's growing halo); smaller ones (sparks) SDL draws at once.
constexpr long STRETCHED_AREA = 64 * 64;
// A fill of many rows (a long slanted line) marks its changes band by band of these rows.
constexpr int BAND_ROWS = 48;
constexpr std::uint32_t BANDED_RECTS = 16;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ v) * 0x100000001B3ull + (h >> 29);
}

template <class T>
std::uint64_t MixBytes(std::uint64_t h, const T& value) {
  std::uint64_t word = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  for (std::size_t i = 0; i < sizeof(T); i += sizeof(word)) {
    word = 0;
    std::memcpy(&word, bytes + i, std::min(sizeof(word), sizeof(T) - i));
    h = Mix(h, word);
  }
  return h;
}

// Blends an opaque colour at `alpha` (below 255) over a row of 32-bit pixels exactly as SDL's
// software renderer does, d + ((s - d) * alpha >> 8) per channel, leaving the pixels opaque.
// Written as (d * (256 - alpha) + s * alpha) >> 8, which is the same number and stays within
// 16 bits, so four pixels go at once.
void BlendRow(std::uint32_t* row, int count, std::uint32_t rgb, int alpha) {
  const std::uint32_t keep = 256 - std::uint32_t(alpha);
  const std::uint32_t r = (rgb >> 16 & 255) * std::uint32_t(alpha);
  const std::uint32_t g = (rgb >> 8 & 255) * std::uint32_t(alpha);
  const std::uint32_t b = (rgb & 255) * std::uint32_t(alpha);
  int i = 0;
#if defined(__SSE2__)
  const __m128i scale = _mm_set1_epi16(short(keep));
  const __m128i add =
      _mm_setr_epi16(short(b), short(g), short(r), 0, short(b), short(g), short(r), 0);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i lo =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), scale), add), 8);
    const __m128i hi =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), scale), add), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t d = row[i];
    row[i] = 0xFF000000u | ((d >> 16 & 255) * keep + r) >> 8 << 16 |
             ((d >> 8 & 255) * keep + g) >> 8 << 8 | ((d & 255) * keep + b) >> 8;
  }
}

// x / 255 for 0 <= x <= 255 * 255, in 16-bit lanes.
#if defined(__SSE2__)
__m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                        8);
}
#endif

// Blends a row of ARGB pixels over 32-bit pixels exactly as SDL's per-pixel alpha blit does:
// (s * a >> 8) + (d * (255 - a) >> 8) per channel, the alpha channel taken as s = 255; a pixel
// of alpha 0 leaves the target as it is and one of alpha 255 replaces it.
void BlendPixelsRow(std::uint32_t* row, const std::uint32_t* from, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i full = _mm_set1_epi16(255);
  auto half = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i kept = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(kept, a), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i whole = _mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque);
    const __m128i none = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    // Art is mostly clear around its shape and solid inside it.
    if (_mm_movemask_epi8(none) == 0xFFFF) {
      continue;
    }
    if (_mm_movemask_epi8(whole) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i out = _mm_packus_epi16(lo, hi);
    out = _mm_or_si128(_mm_andnot_si128(whole, out), _mm_and_si128(whole, s));
    out = _mm_or_si128(_mm_andnot_si128(none, out), _mm_and_si128(none, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), out);
  }
#endif
  for (; i < count; ++i) {
    const std::uint32_t s = from[i], a = s >> 24;
    if (a == 255) {
      row[i] = s;
    } else if (a > 0) {
      const std::uint32_t d = row[i], keep = 255 - a;
      std::uint32_t out = ((a * 255 >> 8) + ((d >> 24) * keep >> 8)) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        out |= (((s >> shift & 255) * a >> 8) + ((d >> shift & 255) * keep >> 8)) << shift;
      }
      row[i] = out;
    }
  }
}

// The same at an opacity below 255 (the tint's alpha), as SDL's modulated blit does it: the
// pixel's alpha becomes a * alpha / 255, its colour is multiplied by that, and each channel
// becomes s + d * (255 - a) / 255, all divisions rounding down. With TINTED, each colour channel
// of the pixel first becomes c * tint / 255, rounding down, as SDL modulates the colour before
// the alpha. The alpha channel blends the same way onto ARGB targets; an RGB888 target gets 0
// there.
template <bool TINTED>
void BlendPixelsModulatedRow(std::uint32_t* row, const std::uint32_t* from, int count,
                             SDL_Color tint, bool keepAlpha) {
  const std::uint32_t mod = tint.a;
  const std::uint32_t alphaMask = keepAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i scale = _mm_set1_epi16(short(mod));
  const __m128i mask = _mm_set1_epi32(int(alphaMask));
  // Lanes of two pixels, blue first; the alpha lane is left as it is.
  const __m128i colour = _mm_setr_epi16(tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255);
  auto half = [&](__m128i s, __m128i d) {
    const __m128i a =
        Div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF), scale));
    if constexpr (TINTED) {
      s = Div255(_mm_mullo_epi16(s, colour));
    }
    const __m128i kept = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return _mm_add_epi16(Div255(_mm_mullo_epi16(kept, a)),
                         Div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_and_si128(d, mask));
      continue;  // clear pixels leave the colour
    }
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), mask));
  }
#endif
  const std::uint32_t channels[] = {tint.b, tint.g, tint.r};
  for (; i < count; ++i) {
    const std::uint32_t s = from[i], d = row[i];
    const std::uint32_t a = (s >> 24) * mod / 255, keep = 255 - a;
    std::uint32_t out = (a + (d >> 24) * keep / 255) << 24;
    for (int c = 0; c < 3; ++c) {
      const int shift = 8 * c;
      std::uint32_t channel = s >> shift & 255;
      if constexpr (TINTED) {
        channel = channel * channels[c] / 255;
      }
      out |= (channel * a / 255 + (d >> shift & 255) * keep / 255) << shift;
    }
    row[i] = out & alphaMask;
  }
}

long Area(const SDL_Rect& r) {
  return long(r.w) * long(r.h);
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return {left, top, right - left, bottom - top};
}

// Whether the two share a pixel (parts and bounds are never empty).
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The whole pixels a float rectangle may reach once SDL cuts it to whole pixels, and a pixel
// more each way.
SDL_Rect Around(float x, float y, float w, float h) {
  const int left = int(std::floor(x)) - 1, top = int(std::floor(y)) - 1;
  const int right = int(std::ceil(x + std::max(w, 1.0f))) + 1;
  const int bottom = int(std::ceil(y + std::max(h, 1.0f))) + 1;
  return {left, top, right - left, bottom - top};
}

}  // namespace

void RetainedFrame::Number(SDL_Texture* texture) {
  static std::uintptr_t serial = 0;
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++serial));
}

void RetainedFrame::Begin(int viewWidth, int viewHeight) {
  now_.ops.clear();
  now_.rects.clear();
  now_.areas.clear();
  now_.width = viewWidth;
  now_.height = viewHeight;
}

void RetainedFrame::Push(Op op) {
  const SDL_Rect view{0, 0, now_.width, now_.height};
  if (!SDL_IntersectRect(&op.bounds, &view, &op.bounds)) {
    return;  // nothing of it shows
  }
  std::uint64_t h = 0xCBF29CE484222325ull;
  h = Mix(h, std::uint64_t(op.kind) << 40 | std::uint64_t(op.blend) << 8 | op.flip);
  h = MixBytes(h, op.color);
  h = Mix(h, op.serial);
  h = MixBytes(h, op.from);
  h = MixBytes(h, op.to);
  h = MixBytes(h, op.degrees);
  for (std::uint32_t i = 0; i < op.rectCount; ++i) {
    h = MixBytes(h, now_.rects[op.firstRect + i]);
  }
  op.hash = h;
  now_.ops.push_back(op);
}

void RetainedFrame::Fill(const SDL_FRect* rects, int count, SDL_Color color) {
  Op op{};
  op.kind = Kind::Fill;
  op.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  op.color = color;
  PushRects(op, rects, count);
}

void RetainedFrame::PushRects(Op& op, const SDL_FRect* rects, int count) {
  if (count <= 0) {
    return;
  }
  op.firstRect = std::uint32_t(now_.rects.size());
  op.rectCount = std::uint32_t(count);
  float left = rects[0].x, top = rects[0].y, right = left, bottom = top;
  for (int i = 0; i < count; ++i) {
    const SDL_FRect& r = rects[i];
    now_.rects.push_back(r);
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  op.bounds = Around(left, top, right - left, bottom - top);
  if (op.rectCount >= BANDED_RECTS) {
    Band(op);
  }
  Push(op);
}

void RetainedFrame::Band(Op& op) {
  // Each band of rows the fill reaches, cut to the columns its rows reach there.
  const int firstBand = std::max(0, op.bounds.y) / BAND_ROWS;
  const int lastBand = std::max(0, op.bounds.y + op.bounds.h - 1) / BAND_ROWS;
  bands_.assign(std::size_t(lastBand - firstBand + 1), SDL_Rect{0, 0, 0, 0});
  for (std::uint32_t i = 0; i < op.rectCount; ++i) {
    const SDL_FRect& f = now_.rects[op.firstRect + i];
    const SDL_Rect r = Around(f.x, f.y, f.w, f.h);
    const int from = std::max(firstBand, std::max(0, r.y) / BAND_ROWS);
    const int to = std::min(lastBand, std::max(0, r.y + r.h - 1) / BAND_ROWS);
    for (int b = from; b <= to; ++b) {
      const int top = std::max(r.y, b * BAND_ROWS);
      const int bottom = std::min(r.y + r.h, (b + 1) * BAND_ROWS);
      const SDL_Rect piece{r.x, top, r.w, bottom - top};
      SDL_Rect& band = bands_[std::size_t(b - firstBand)];
      band = band.w > 0 ? Union(band, piece) : piece;
    }
  }
  op.firstArea = std::uint32_t(now_.areas.size());
  for (const SDL_Rect& band : bands_) {
    if (band.w > 0) {
      now_.areas.push_back(band);
    }
  }
  op.areaCount = std::uint32_t(now_.areas.size()) - op.firstArea;
}

namespace {

// The texture as it stands now: its serial, blend mode, colour and alpha.

}  // namespace

RetainedFrame::Op RetainedFrame::TextureOp(Kind kind, SDL_Texture* texture, SDL_Point& size) {
  Op op{};
  op.kind = kind;
  op.texture = texture;
  op.serial = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
  SDL_GetTextureBlendMode(texture, &op.blend);
  SDL_GetTextureColorMod(texture, &op.color.r, &op.color.g, &op.color.b);
  SDL_GetTextureAlphaMod(texture, &op.color.a);
  SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
  return op;
}

void RetainedFrame::FillSolid(SDL_Texture* solid, int solidRows, const SDL_FRect* rects, int count,
                              SDL_Color fill) {
  SDL_Point size{};
  Op op = TextureOp(Kind::FillSolid, solid, size);
  op.fill = fill;
  op.from = {0, 0, size.x, solidRows};
  PushRects(op, rects, count);
}

void RetainedFrame::CopySolid(SDL_Renderer* renderer, SDL_Texture* solid, int solidRows,
                              const SDL_FRect* rects, int count) {
  for (int i = 0; i < count; ++i) {
    const SDL_FRect& span = rects[i];
    for (float top = span.y; top < span.y + span.h; top += float(solidRows)) {
      const int rows = int(std::min(float(solidRows), span.y + span.h - top));
      const SDL_Rect from{0, 0, int(span.w), rows};
      const SDL_Rect to{int(span.x), int(top), int(span.w), rows};
      SDL_RenderCopy(renderer, solid, &from, &to);
    }
  }
}

void RetainedFrame::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to) {
  SDL_Point size{};
  Op op = TextureOp(Kind::Copy, texture, size);
  op.whole = from == nullptr;
  op.from = from ? *from : SDL_Rect{0, 0, size.x, size.y};
  op.to = {float(to.x), float(to.y), float(to.w), float(to.h)};
  op.bounds = to;
  op.clipSafe = op.from.w == to.w && op.from.h == to.h;
  Push(op);
}

void RetainedFrame::Copy(SDL_Texture* texture, const SDL_FRect& to) {
  SDL_Point size{};
  Op op = TextureOp(Kind::CopyF, texture, size);
  op.to = to;
  op.bounds = Around(to.x, to.y, to.w, to.h);
  // SDL cuts the target to whole pixels; at the texture's size the copy is not scaled.
  op.clipSafe = int(to.w) == size.x && int(to.h) == size.y;
  Push(op);
}

void RetainedFrame::CopyTurned(SDL_Texture* texture, const SDL_FRect& to, double degrees,
                               SDL_RendererFlip flip) {
  SDL_Point size{};
  Op op = TextureOp(Kind::CopyTurned, texture, size);
  op.to = to;
  op.degrees = degrees;
  op.flip = flip;
  // Turned about its centre, it stays within the circle through its corners.
  const float reach = 0.5f * std::hypot(to.w, to.h) + 1;
  const float cx = to.x + to.w * 0.5f, cy = to.y + to.h * 0.5f;
  op.bounds = Around(cx - reach, cy - reach, 2 * reach, 2 * reach);
  op.clipSafe = false;
  Push(op);
}

bool RetainedFrame::Same(const Op& a, const Frame& af, const Op& b, const Frame& bf) const {
  if (a.hash != b.hash || a.kind != b.kind || a.blend != b.blend || a.serial != b.serial ||
      a.whole != b.whole || a.flip != b.flip || a.degrees != b.degrees ||
      a.rectCount != b.rectCount || std::memcmp(&a.color, &b.color, sizeof(SDL_Color)) != 0 ||
      std::memcmp(&a.from, &b.from, sizeof(SDL_Rect)) != 0 ||
      std::memcmp(&a.to, &b.to, sizeof(SDL_FRect)) != 0) {
    return false;
  }
  return a.rectCount == 0 ||
         std::memcmp(af.rects.data() + a.firstRect, bf.rects.data() + b.firstRect,
                     sizeof(SDL_FRect) * a.rectCount) == 0;
}

void RetainedFrame::MarkChanged() {
  // Both lists in drawing order: what the two have in common, in the same order, draws the
  // same pixels; whatever came, went or changed marks the pixels it covers(ed).
  const std::vector<Op>& was = last_.ops;
  const std::vector<Op>& is = now_.ops;
  std::size_t i = 0, j = 0;
  while (i < was.size() && j < is.size()) {
    if (Same(was[i], last_, is[j], now_)) {
      ++i;
      ++j;
      continue;
    }
    std::size_t skipWas = 0, skipIs = 0;
    for (std::size_t k = 1; k < LOOK_AHEAD && i + k < was.size(); ++k) {
      if (Same(was[i + k], last_, is[j], now_)) {
        skipWas = k;
        break;
      }
    }
    for (std::size_t k = 1; k < LOOK_AHEAD && j + k < is.size(); ++k) {
      if (Same(was[i], last_, is[j + k], now_)) {
        skipIs = k;
        break;
      }
    }
    if (skipWas > 0 && (skipIs == 0 || skipWas <= skipIs)) {
      for (; skipWas > 0; --skipWas) {
        Mark(was[i++], last_);
      }
    } else if (skipIs > 0) {
      for (; skipIs > 0; --skipIs) {
        Mark(is[j++], now_);
      }
    } else {
      Mark(was[i++], last_);
      Mark(is[j++], now_);
    }
  }
  for (; i < was.size(); ++i) {
    Mark(was[i], last_);
  }
  for (; j < is.size(); ++j) {
    Mark(is[j], now_);
  }
}

void RetainedFrame::Mark(const Op& op, const Frame& frame) {
  if (op.areaCount == 0) {
    AddPart(op.bounds);
    return;
  }
  for (std::uint32_t i = 0; i < op.areaCount; ++i) {
    AddPart(frame.areas[op.firstArea + i]);
  }
}

bool RetainedFrame::WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
  return Overlap(a, b) && 4 * Area(Union(a, b)) <= 5 * (Area(a) + Area(b));
}

void RetainedFrame::AddPart(SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0 || markedArea_ < 0) {
    return;
  }
  // Once the marks add up to more than the view, the whole view is drawn.
  markedArea_ += Area(r);
  if (markedArea_ > long(now_.width) * long(now_.height)) {
    markedArea_ = -1;
    return;
  }
  for (SDL_Rect& part : parts_) {
    if (Contains(part, r)) {
      return;
    }
    if (WorthJoining(part, r)) {
      part = Union(part, r);
      return;
    }
  }
  parts_.push_back(r);
  if (parts_.size() > 2 * MAX_PARTS) {
    JoinParts();
  }
}

void RetainedFrame::JoinParts() {
  // Parts that overlap become one where that adds little; past the limit, the pair whose
  // join adds least. Parts may overlap: each is drawn from scratch.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t a = 0; a < parts_.size(); ++a) {
      for (std::size_t b = a + 1; b < parts_.size();) {
        if (WorthJoining(parts_[a], parts_[b])) {
          parts_[a] = Union(parts_[a], parts_[b]);
          parts_.erase(parts_.begin() + std::ptrdiff_t(b));
          joined = true;
        } else {
          ++b;
        }
      }
    }
  }
  while (parts_.size() > MAX_PARTS) {
    std::size_t bestA = 0, bestB = 1;
    long bestGrowth = -1;
    for (std::size_t a = 0; a < parts_.size(); ++a) {
      for (std::size_t b = a + 1; b < parts_.size(); ++b) {
        const long growth = Area(Union(parts_[a], parts_[b])) - Area(parts_[a]) - Area(parts_[b]);
        if (bestGrowth < 0 || growth < bestGrowth) {
          bestGrowth = growth;
          bestA = a;
          bestB = b;
        }
      }
    }
    parts_[bestA] = Union(parts_[bestA], parts_[bestB]);
    parts_.erase(parts_.begin() + std::ptrdiff_t(bestB));
  }
}

// Threads that take bands of a frame beside the thread that plays it, asleep in between. A
// round is over once every job of it is done, whether or not every worker has woken for it:
// on a busy machine a worker the system has not run yet never holds up the frame, and this
// thread does what nobody else has taken.
class RetainedFrame::Workers {
 public:
  explicit Workers(int threads) {
    for (int i = 0; i < threads; ++i) {
      threads_.emplace_back([this] { Serve(); });
    }
  }
  ~Workers() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  static constexpr std::chrono::microseconds AWAKE_WAIT{2000}, NEXT_ROUND_WAIT{500};

  // Runs `job` for every number below `count` on the workers and this thread, this thread
  // doing `own` first; returns once all is done. `followed`: another round comes at once.
  void Run(int count, const std::function<void(int)>& job, const std::function<void()>& own,
           bool followed = false) {
    std::uint64_t round = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      count_ = count;
      followed_ = followed;
      finished_.store(0);
      round = ++round_;
      next_.store(round << 32);
    }
    wake_.notify_all();
    own();
    Work(round, job, count);
    // The last jobs are a few workers' and soon done: this thread waits for them awake a
    // while, since one put to sleep may wait for the system to run it again long after.
    const auto giveUp = std::chrono::steady_clock::now() + AWAKE_WAIT;
    while (finished_.load() != count && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_.load() == count; });
    job_ = nullptr;
  }

 private:
  void Serve() {
    std::uint64_t served = 0;
    bool followed = false;
    for (;;) {
      const std::function<void(int)>* job = nullptr;
      int count = 0;
      // A frame's scaled copies are stretched in a round of their own just before the round
      // that draws: after it, a worker stays awake a little for that one.
      const auto giveUp = std::chrono::steady_clock::now() + NEXT_ROUND_WAIT;
      while (followed && next_.load() >> 32 == served &&
             std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
      }
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || round_ != served; });
        if (quit_) {
          return;
        }
        served = round_;
        job = job_;
        count = count_;
        followed = followed_;
      }
      if (job) {
        Work(served, *job, count);
      }
    }
  }
  // Takes the round's jobs one by one while it lasts: a number is taken only while the round
  // is the one this thread woke for and has jobs left, so the job is still there to run.
  void Work(std::uint64_t round, const std::function<void(int)>& job, int count) {
    for (std::uint64_t taken = next_.load();;) {
      const int i = int(taken & 0xFFFFFFFFu);
      if (taken >> 32 != round || i >= count) {
        return;
      }
      if (!next_.compare_exchange_weak(taken, taken + 1)) {
        continue;  // `taken` holds the number now
      }
      job(i);
      if (finished_.fetch_add(1) + 1 == count) {
        const std::lock_guard<std::mutex> lock(mutex_);  // so the wait cannot miss it
        done_.notify_one();
      }
      taken = next_.load();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // Set under the lock as a round starts, read by the workers woken for it.
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  bool followed_ = false;
  std::atomic<int> finished_{0};  // jobs of this round done
  // The round in the high half, the next job's number in the low half.
  std::atomic<std::uint64_t> next_{0};
  std::uint64_t round_ = 0;
  bool quit_ = false;
};

RetainedFrame::RetainedFrame()
    : threads_(std::clamp(int(std::thread::hardware_concurrency()), 1, MAX_THREADS)) {}

RetainedFrame::~RetainedFrame() = default;

void RetainedFrame::SetThreads(int threads) {
  threads = std::clamp(threads, 1, MAX_THREADS);
  if (threads != threads_) {
    workers_.reset();
    threads_ = threads;
  }
}

void RetainedFrame::Run(SDL_Renderer* renderer, const Op& op, const SDL_Rect& part) {
  Source source;
  if (Prepare(op, source)) {
    SDL_RenderFlush(renderer);  // what SDL has drawn so far lies under it
    DrawOnSurface(op, source, part);
  } else {
    RunSdl(renderer, op, part);
  }
}

void RetainedFrame::RunSdl(SDL_Renderer* renderer, const Op& op, const SDL_Rect& part) {
  if (op.kind == Kind::Fill || op.kind == Kind::FillSolid) {
    // Only the rows that reach the part: SDL would cut the others to nothing one by one.
    const SDL_FRect* rects = now_.rects.data() + op.firstRect;
    int count = int(op.rectCount);
    if (!Contains(part, op.bounds)) {
      inPart_.clear();
      for (int i = 0; i < count; ++i) {
        if (Overlap(part, Around(rects[i].x, rects[i].y, rects[i].w, rects[i].h))) {
          inPart_.push_back(rects[i]);
        }
      }
      rects = inPart_.data();
      count = int(inPart_.size());
    }
    if (count == 0) {
      return;
    }
    if (op.kind == Kind::Fill) {
      SDL_SetRenderDrawBlendMode(renderer, op.blend);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectsF(renderer, rects, count);
    } else {
      SDL_SetTextureBlendMode(op.texture, op.blend);
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      CopySolid(renderer, op.texture, op.from.h, rects, count);
    }
    return;
  }
  SDL_SetTextureBlendMode(op.texture, op.blend);
  SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(op.texture, op.color.a);
  if (op.kind == Kind::CopyTurned) {
    SDL_RenderCopyExF(renderer, op.texture, nullptr, &op.to, op.degrees, nullptr, op.flip);
  } else {
    SDL_RenderCopyF(renderer, op.texture, op.whole ? nullptr : &op.from, &op.to);
  }
}

bool RetainedFrame::Prepare(const Op& op, Source& source) const {
  if (!target_.pixels) {
    return false;
  }
  const bool white = op.color.r == 255 && op.color.g == 255 && op.color.b == 255;
  switch (op.kind) {
    case Kind::Fill:
      // SDL stores the colour as the target's format has it: an RGB888 pixel without alpha.
      source.fill = (target_.keepAlpha ? std::uint32_t(op.color.a) << 24 : 0) |
                    std::uint32_t(op.color.r) << 16 | std::uint32_t(op.color.g) << 8 | op.color.b;
      return op.blend == SDL_BLENDMODE_NONE;
    case Kind::FillSolid:
      return op.blend == SDL_BLENDMODE_BLEND && white;
    case Kind::CopyTurned:
      return false;
    case Kind::Copy:
    case Kind::CopyF:
      break;
  }
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (!op.clipSafe || !white ||
      SDL_QueryTexture(op.texture, &format, &access, &width, &height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING) {
    return false;
  }
  // Blended from ARGB, or copied as they are from the target's own format.
  const bool blended = op.blend == SDL_BLENDMODE_BLEND && format == SDL_PIXELFORMAT_ARGB8888;
  const bool copied = op.blend == SDL_BLENDMODE_NONE && op.color.a == 255 &&
                      format == (target_.keepAlpha ? Uint32(SDL_PIXELFORMAT_ARGB8888)
                                                   : Uint32(SDL_PIXELFORMAT_RGB888));
  // SDL copies the texture's part as it is, where the target rectangle's corner falls once
  // cut to whole pixels; a part reaching past the texture it would scale.
  source.from = op.kind == Kind::CopyF ? SDL_Rect{0, 0, width, height} : op.from;
  const SDL_Rect& from = source.from;
  if (!(blended || copied) || from.x < 0 || from.y < 0 || from.x + from.w > width ||
      from.y + from.h > height) {
    return false;
  }
  // The software renderer's streaming texture is its own pixels: locking hands them out.
  void* pixels = nullptr;
  if (SDL_LockTexture(op.texture, nullptr, &pixels, &source.pitch) != 0) {
    return false;
  }
  SDL_UnlockTexture(op.texture);
  source.pixels = static_cast<const std::uint8_t*>(pixels);
  return true;
}

bool RetainedFrame::PrepareStretch(const Op& op, Source& source) const {
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  if (!target_.pixels || op.kind != Kind::CopyF || op.clipSafe || op.blend != SDL_BLENDMODE_BLEND ||
      SDL_QueryTexture(op.texture, &format, &access, &width, &height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_GetTextureScaleMode(op.texture, &scale) != 0 || scale != SDL_ScaleModeLinear) {
    return false;
  }
  // SDL cuts the target rectangle to whole pixels; one reaching past the target it would clip
  // as it scales, which is left to it, and so are small ones, cheaper to draw than to share.
  const SDL_Rect to{int(op.to.x), int(op.to.y), int(op.to.w), int(op.to.h)};
  if (long(to.w) * long(to.h) < STRETCHED_AREA || to.x < 0 || to.y < 0 ||
      to.x + to.w > target_.width || to.y + to.h > target_.height) {
    return false;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(op.texture, nullptr, &pixels, &pitch) != 0) {
    return false;
  }
  SDL_UnlockTexture(op.texture);
  source.texture = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch,
                                                      SDL_PIXELFORMAT_ARGB8888);
  source.stretched = SDL_CreateRGBSurfaceWithFormat(0, to.w, to.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!source.texture || !source.stretched) {
    SDL_FreeSurface(source.texture);
    SDL_FreeSurface(source.stretched);
    source.texture = source.stretched = nullptr;
    return false;
  }
  // Drawn from the stretched pixels as an unscaled copy is from a texture's.
  source.pixels = static_cast<const std::uint8_t*>(source.stretched->pixels);
  source.pitch = source.stretched->pitch;
  source.from = {0, 0, to.w, to.h};
  return true;
}

void RetainedFrame::DrawOnSurface(const Op& op, const Source& source, const SDL_Rect& part) const {
  SDL_Rect clip{0, 0, target_.width, target_.height};
  if (!SDL_IntersectRect(&clip, &part, &clip)) {
    return;
  }
  const SDL_FRect* rects = now_.rects.data() + op.firstRect;
  if (op.kind == Kind::FillSolid) {
    BlendSpans(rects, int(op.rectCount), clip,
               SDL_Color{op.fill.r, op.fill.g, op.fill.b, op.color.a});
    return;
  }
  if (op.kind == Kind::Fill) {
    for (std::uint32_t i = 0; i < op.rectCount; ++i) {
      // The software renderer fills each rectangle from its corner cut to whole pixels, at
      // least a pixel each way.
      const SDL_FRect& r = rects[i];
      const SDL_Rect whole{int(r.x), int(r.y), std::max(int(r.w), 1), std::max(int(r.h), 1)};
      SDL_Rect shown{};
      if (SDL_IntersectRect(&whole, &clip, &shown)) {
        for (int y = shown.y; y < shown.y + shown.h; ++y) {
          std::fill_n(Row(y) + shown.x, shown.w, source.fill);
        }
      }
    }
    return;
  }
  const SDL_Rect to{int(op.to.x), int(op.to.y), source.from.w, source.from.h};
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&to, &clip, &shown)) {
    return;
  }
  const int fromX = source.from.x + shown.x - to.x, fromY = source.from.y + shown.y - to.y;
  // Only a stretched copy is tinted: SDL modulates its colour as it blends.
  const bool white = op.color.r == 255 && op.color.g == 255 && op.color.b == 255;
  for (int y = 0; y < shown.h; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(
                          source.pixels + std::ptrdiff_t(fromY + y) * source.pitch) +
                      fromX;
    std::uint32_t* dst = Row(shown.y + y) + shown.x;
    if (op.blend == SDL_BLENDMODE_NONE) {
      std::memcpy(dst, src, std::size_t(shown.w) * 4);
    } else if (!white) {
      BlendPixelsModulatedRow<true>(dst, src, shown.w, op.color, target_.keepAlpha);
    } else if (op.color.a == 255) {
      BlendPixelsRow(dst, src, shown.w);
    } else {
      BlendPixelsModulatedRow<false>(dst, src, shown.w, op.color, target_.keepAlpha);
    }
  }
}

void RetainedFrame::BlendSpans(const SDL_FRect* rects, int count, const SDL_Rect& clip,
                               SDL_Color color) const {
  const std::uint32_t rgb =
      std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | std::uint32_t(color.b);
  for (int i = 0; i < count; ++i) {
    const SDL_FRect& span = rects[i];
    const int left = std::max(clip.x, int(span.x));
    const int right = std::min(clip.x + clip.w, int(span.x) + int(span.w));
    const int bottom = std::min(clip.y + clip.h, int(span.y) + int(span.h));
    for (int y = std::max(clip.y, int(span.y)); y < bottom && right > left; ++y) {
      BlendRow(Row(y) + left, right - left, rgb, color.a);
    }
  }
}

void RetainedFrame::Draw(SDL_Renderer* renderer, const SDL_Rect& region, bool whole) {
  SDL_RenderSetClipRect(renderer, whole ? nullptr : &region);
  for (const Op& op : now_.ops) {
    if (whole || Overlap(region, op.bounds)) {
      Run(renderer, op, region);
    }
  }
}

void RetainedFrame::Cut(const SDL_Rect& region, int wanted) {
  // A band's edge never cuts what SDL draws differently once clipped.
  blocked_.assign(std::size_t(region.h) + 1, 0);
  for (std::size_t i = 0; i < now_.ops.size(); ++i) {
    const Op& op = now_.ops[i];
    const bool stretched = i < sources_.size() && sources_[i].stretched;
    if (!op.clipSafe && !stretched && Overlap(region, op.bounds)) {
      const int from = std::max(1, op.bounds.y + 1 - region.y);
      const int to = std::min(region.h - 1, op.bounds.y + op.bounds.h - 1 - region.y);
      for (int row = from; row <= to; ++row) {
        blocked_[std::size_t(row)] = 1;
      }
    }
  }
  const int reach = region.h / (2 * wanted);
  int top = region.y;
  for (int k = 1; k < wanted; ++k) {
    const int ideal = region.h * k / wanted;
    for (int d = 0; d <= 2 * reach; ++d) {
      const int row = ideal + (d % 2 == 0 ? d / 2 : -(d + 1) / 2);
      if (region.y + row > top && row < region.h && !blocked_[std::size_t(row)]) {
        jobs_.push_back({std::uint32_t(regions_.size()), 1});
        regions_.push_back({region.x, top, region.w, region.y + row - top});
        top = region.y + row;
        break;
      }
    }
  }
  jobs_.push_back({std::uint32_t(regions_.size()), 1});
  regions_.push_back({region.x, top, region.w, region.y + region.h - top});
}

void RetainedFrame::SplitOff(std::uint32_t region, const SDL_Rect& kept) {
  const SDL_Rect r = regions_[region];
  const int keptBottom = kept.y + kept.h, keptRight = kept.x + kept.w;
  const SDL_Rect rest[] = {{r.x, r.y, r.w, kept.y - r.y},
                           {r.x, keptBottom, r.w, r.y + r.h - keptBottom},
                           {r.x, kept.y, kept.x - r.x, kept.h},
                           {keptRight, kept.y, r.x + r.w - keptRight, kept.h}};
  regions_[region] = kept;
  for (const SDL_Rect& piece : rest) {
    if (piece.w > 0 && piece.h > 0) {
      shared_.push_back({std::uint32_t(regions_.size()), 1});
      regions_.push_back(piece);
    }
  }
}

void RetainedFrame::DrawTogether(SDL_Renderer* renderer, const std::vector<SDL_Rect>& parts) {
  const std::vector<Op>& ops = now_.ops;
  sources_.assign(ops.size(), Source{});
  bare_.assign(ops.size(), 0);
  stretching_.clear();
  for (std::size_t i = 0; i < ops.size(); ++i) {
    for (const SDL_Rect& part : parts) {
      if (Overlap(part, ops[i].bounds)) {
        bare_[i] = Prepare(ops[i], sources_[i]);
        if (!bare_[i] && PrepareStretch(ops[i], sources_[i])) {
          bare_[i] = 1;
          stretching_.push_back(i);
        }
        break;
      }
    }
  }
  if (!workers_) {
    workers_ = std::make_unique<Workers>(threads_ - 1);
  }
  // Scaled copies are stretched on all threads, each by one; then any thread may blend them.
  if (!stretching_.empty()) {
    workers_->Run(
        int(stretching_.size()),
        [this](int j) {
          const Source& source = sources_[stretching_[std::size_t(j)]];
          SDL_SoftStretchLinear(source.texture, nullptr, source.stretched, nullptr);
        },
        [] {}, true);
  }
  // Parts that overlap are drawn one after the other by one thread, each from scratch; a
  // part that overlaps none is a job of its own, cut into bands when large.
  regions_.clear();
  jobs_.clear();
  group_.resize(parts.size());
  for (std::size_t a = 0; a < parts.size(); ++a) {
    group_[a] = a;
    for (std::size_t b = 0; b < a; ++b) {
      if (Overlap(parts[a], parts[b]) && group_[a] != group_[b]) {
        // A group goes by its first part.
        const std::size_t keep = std::min(group_[a], group_[b]);
        const std::size_t drop = std::max(group_[a], group_[b]);
        for (std::size_t c = 0; c <= a; ++c) {
          group_[c] = group_[c] == drop ? keep : group_[c];
        }
      }
    }
  }
  const long bandArea = BANDED_AREA / threads_;
  for (std::size_t a = 0; a < parts.size(); ++a) {
    if (group_[a] != a) {
      continue;  // drawn with the first part of its group
    }
    const std::size_t members = std::size_t(std::count(group_.begin(), group_.end(), group_[a]));
    if (members == 1 && Area(parts[a]) >= 2 * bandArea) {
      Cut(parts[a], int(std::min<long>(BANDS_PER_THREAD * threads_, Area(parts[a]) / bandArea)));
      continue;
    }
    jobs_.push_back({std::uint32_t(regions_.size()), std::uint32_t(members)});
    for (std::size_t b = a; b < parts.size(); ++b) {
      if (group_[b] == group_[a]) {
        regions_.push_back(parts[b]);
      }
    }
  }
  // Jobs where all is drawn without SDL go to any thread; the rest to this one. Of a job of
  // one region (a band, a part alone), this thread keeps only the box around what SDL draws
  // there, which holds every scaled or turned copy of the region whole, and the rest of the
  // region goes to any thread: an explosion's shrinking sparks, drawn through SDL, cover a
  // small corner of the bands they fall in.
  shared_.clear();
  own_.clear();
  for (const Job& job : jobs_) {
    bool bare = true;
    SDL_Rect drawnBySdl{};
    for (std::uint32_t r = job.first; r < job.first + job.count && (bare || job.count == 1); ++r) {
      for (std::size_t i = 0; i < ops.size() && (bare || job.count == 1); ++i) {
        SDL_Rect inRegion{};
        if (!bare_[i] && SDL_IntersectRect(&regions_[r], &ops[i].bounds, &inRegion)) {
          drawnBySdl = bare ? inRegion : Union(drawnBySdl, inRegion);
          bare = false;
        }
      }
    }
    if (bare) {
      shared_.push_back(job);
      continue;
    }
    own_.push_back(job);
    if (job.count == 1) {
      SplitOff(job.first, drawnBySdl);
    }
  }
  SDL_RenderFlush(renderer);
  auto drawShared = [&](int j) {
    const Job& job = shared_[std::size_t(j)];
    for (std::uint32_t r = job.first; r < job.first + job.count; ++r) {
      for (std::size_t i = 0; i < ops.size(); ++i) {
        if (Overlap(regions_[r], ops[i].bounds)) {
          DrawOnSurface(ops[i], sources_[i], regions_[r]);
        }
      }
    }
  };
  auto drawOwn = [&] {
    for (const Job& job : own_) {
      for (std::uint32_t r = job.first; r < job.first + job.count; ++r) {
        const SDL_Rect& region = regions_[r];
        SDL_RenderSetClipRect(renderer, &region);
        for (std::size_t i = 0; i < ops.size(); ++i) {
          if (!Overlap(region, ops[i].bounds)) {
            continue;
          }
          if (bare_[i]) {
            SDL_RenderFlush(renderer);
            DrawOnSurface(ops[i], sources_[i], region);
          } else {
            RunSdl(renderer, ops[i], region);
          }
        }
        SDL_RenderFlush(renderer);
      }
    }
  };
  workers_->Run(int(shared_.size()), drawShared, drawOwn);
  SDL_RenderSetClipRect(renderer, nullptr);
  for (std::size_t i : stretching_) {
    SDL_FreeSurface(sources_[i].texture);
    SDL_FreeSurface(sources_[i].stretched);
    sources_[i].texture = sources_[i].stretched = nullptr;
  }
}

void RetainedFrame::Play(SDL_Renderer* renderer, SDL_Surface* direct) {
  // Pixels written straight need a surface that holds still without locking.
  target_ = {};
  if (direct && !SDL_MUSTLOCK(direct)) {
    target_.pixels = static_cast<std::uint8_t*>(direct->pixels);
    target_.pitch = direct->pitch;
    target_.width = direct->w;
    target_.height = direct->h;
    target_.keepAlpha = direct->format->format == SDL_PIXELFORMAT_ARGB8888;
  }
  parts_.clear();
  const SDL_Rect view{0, 0, now_.width, now_.height};
  bool whole = !havePrevious_ || now_.width != last_.width || now_.height != last_.height;
  if (!whole) {
    markedArea_ = 0;
    MarkChanged();
    whole = markedArea_ < 0;
  }
  if (!whole) {
    JoinParts();
    // A part that holds some of a scaled or turned copy must hold all of it.
    for (bool grew = true; grew;) {
      grew = false;
      for (const Op& op : now_.ops) {
        if (op.clipSafe) {
          continue;
        }
        for (SDL_Rect& part : parts_) {
          if (Overlap(part, op.bounds) && !Contains(part, op.bounds)) {
            part = Union(part, op.bounds);
            grew = true;
          }
        }
      }
      if (grew) {
        JoinParts();
      }
    }
    long area = 0;
    for (const SDL_Rect& part : parts_) {
      area += Area(part);
    }
    whole = double(area) > MOST_OF_THE_VIEW * double(Area(view));
  }
  if (whole) {
    parts_.assign(1, view);
  }
  long area = 0;
  for (const SDL_Rect& part : parts_) {
    area += Area(part);
  }
  if (threads_ > 1 && target_.pixels && area >= BANDED_AREA) {
    DrawTogether(renderer, parts_);
  } else if (whole) {
    Draw(renderer, view, true);
  } else {
    for (const SDL_Rect& part : parts_) {
      Draw(renderer, part, false);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
  target_ = {};
  std::swap(now_, last_);
  havePrevious_ = true;
}
