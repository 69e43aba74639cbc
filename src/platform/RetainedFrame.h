#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

// A frame's drawing kept as a list of SDL operations and played onto a target that still
// holds the last frame: only the parts of the view where this frame's list differs from the
// last one are drawn again, each part from its first operation on (the clear or the opaque
// board), so every pixel comes out as if the whole frame had been drawn. Operations are the
// same when everything that sets their pixels is the same; textures are told apart by the
// serial each gets when it is made, never by an address that may be reused.
class RetainedFrame {
 public:
  // Parts of the view drawn again at most, before they are joined.
  static constexpr std::size_t MAX_PARTS = 32;
  // Threads that draw a large frame together, the playing one among them.
  static constexpr int MAX_THREADS = 4;

  // As many threads as the machine has, up to MAX_THREADS.
  RetainedFrame();
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;
  // Threads that may draw a frame (1: only the one that plays it), up to MAX_THREADS. On the
  // renderer's own surface (see Play), parts that are large in all are shared out: parts
  // that overlap no other, or bands of rows of a large one, side by side, and parts that
  // overlap one after the other; what needs no SDL is drawn straight on the pixels by any
  // thread, the rest by the playing thread. The picture is the same at any count.
  void SetThreads(int threads);

  // The serial a new texture gets (kept as its user data).
  static void Number(SDL_Texture* texture);

  // Starts recording a frame of a view of the given size.
  void Begin(int viewWidth, int viewHeight);
  // An unblended or blended fill of whole-pixel spans (SDL's float rectangles).
  void Fill(const SDL_FRect* rects, int count, SDL_Color color);
  // Spans blended in one colour, as copies of `solid` (an opaque image of that colour, at
  // least as wide as any span and `solidRows` high) at its alpha as set now.
  // `fill` is the spans' colour, for blending them straight onto the target's pixels.
  void FillSolid(SDL_Texture* solid, int solidRows, const SDL_FRect* rects, int count,
                 SDL_Color fill);
  // Draws such spans at once.
  static void CopySolid(SDL_Renderer* renderer, SDL_Texture* solid, int solidRows,
                        const SDL_FRect* rects, int count);
  // A copy of (part of) a texture with its colour, alpha and blend mode as set now.
  void Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to);
  void Copy(SDL_Texture* texture, const SDL_FRect& to);
  void CopyTurned(SDL_Texture* texture, const SDL_FRect& to, double degrees, SDL_RendererFlip flip);
  // Draws what changed since the last frame played on this target (everything for the first
  // frame, a new size or after Forget) and keeps the frame to compare the next one with.
  // `direct`, when given, is the renderer's own surface, on which opaque and blended fills
  // and unscaled copies of streaming textures are drawn by hand, to SDL's bytes and many
  // times faster than SDL draws them.
  void Play(SDL_Renderer* renderer, SDL_Surface* direct = nullptr);
  // The target no longer holds the last frame: the next frame is drawn whole.
  void Forget() { havePrevious_ = false; }
  // The parts drawn by the last Play, in pixels (the whole view when it was drawn whole).
  const std::vector<SDL_Rect>& DrawnParts() const { return parts_; }

 private:
  enum class Kind : std::uint8_t { Fill, FillSolid, Copy, CopyF, CopyTurned };
  struct Op {
    Kind kind;
    SDL_BlendMode blend;
    SDL_Color color;   // the fill colour, or the texture's colour and alpha
    SDL_Color fill{};  // a solid fill's own colour
    std::uint64_t serial = 0;
    SDL_Texture* texture = nullptr;
    bool whole = true;  // the whole texture, else `from`
    SDL_Rect from{};
    SDL_FRect to{};
    double degrees = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::uint32_t firstRect = 0, rectCount = 0;  // fills, in the frame's rectangles
    std::uint32_t firstArea = 0, areaCount = 0;  // a banded fill's areas, else its bounds
    std::uint64_t hash = 0;
    SDL_Rect bounds{};  // every pixel it may touch
    // Drawn the same inside any clip: fills and copies at the texture's own size. A scaled
    // or turned copy samples differently once clipped, so a part holds it whole or not at all.
    bool clipSafe = true;
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<SDL_FRect> rects;
    std::vector<SDL_Rect> areas;
    int width = 0, height = 0;
  };

  // An operation drawing `texture` with its serial, colour, alpha and blend mode as set now;
  // `size` gets the texture's size.
  static Op TextureOp(Kind kind, SDL_Texture* texture, SDL_Point& size);
  void Push(Op op);
  void PushRects(Op& op, const SDL_FRect* rects, int count);
  bool Same(const Op& a, const Frame& af, const Op& b, const Frame& bf) const;
  void Band(Op& op);
  void MarkChanged();
  void Mark(const Op& op, const Frame& frame);
  static bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b);
  void AddPart(SDL_Rect r);
  void JoinParts();
  // What an operation drawn on the surface reads: a fill's pixel, a copy's texture pixels.
  // A scaled copy is drawn as SDL draws it, in two steps: the texture stretched to the copy's
  // size into `stretched`, then that blended as an unscaled copy, which any part may clip.
  struct Source {
    std::uint32_t fill = 0;
    const std::uint8_t* pixels = nullptr;
    int pitch = 0;
    SDL_Rect from{};
    SDL_Surface* texture = nullptr;  // the texture's pixels, to stretch from
    SDL_Surface* stretched = nullptr;
  };
  // The surface's pixels while a frame is played on it (none: all goes through SDL).
  struct Target {
    std::uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    bool keepAlpha = false;  // ARGB8888; RGB888 has no alpha
  };
  class Workers;

  // Draws the operation where it meets the part being drawn.
  void Run(SDL_Renderer* renderer, const Op& op, const SDL_Rect& part);
  void RunSdl(SDL_Renderer* renderer, const Op& op, const SDL_Rect& part);
  // Whether the operation can be drawn straight on the target without SDL, filling in what
  // that reads: unblended fills, blended spans of one colour, unscaled untinted copies of
  // streaming textures, blended from ARGB or copied from the target's format.
  bool Prepare(const Op& op, Source& source) const;
  // Whether a scaled copy SDL would draw can be stretched first (see Source): a linear,
  // blended copy of a streaming ARGB texture, wholly on the target. Makes the surfaces.
  bool PrepareStretch(const Op& op, Source& source) const;
  // Draws such an operation inside `part` touching nothing but the target's pixels, so
  // threads may draw it in bands that do not overlap.
  void DrawOnSurface(const Op& op, const Source& source, const SDL_Rect& part) const;
  // Blends spans of an opaque colour at its alpha (below 255) onto the target, inside `clip`.
  void BlendSpans(const SDL_FRect* rects, int count, const SDL_Rect& clip, SDL_Color color) const;
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(target_.pixels + std::ptrdiff_t(y) * target_.pitch);
  }
  // Draws every operation that meets the region (the whole view: all of them).
  void Draw(SDL_Renderer* renderer, const SDL_Rect& region, bool whole);
  // Draws the parts on all threads: parts that overlap no other, or bands of them, side by
  // side; parts that overlap one after the other.
  void DrawTogether(SDL_Renderer* renderer, const std::vector<SDL_Rect>& parts);
  // Cuts the region into about `wanted` bands of rows, a job each.
  void Cut(const SDL_Rect& region, int wanted);
  // Narrows the region to `kept` (inside it), the rest of it becoming jobs of any thread.
  void SplitOff(std::uint32_t region, const SDL_Rect& kept);

  Frame now_, last_;
  Target target_;
  int threads_;
  std::unique_ptr<Workers> workers_;  // made when first needed
  // Scratch of DrawTogether: per operation, what it reads and whether it needs no SDL; per
  // row of a part cut, whether a band may not end there; per part, the first of its group;
  // the regions drawn and the jobs that draw them, for any thread or for this one.
  struct Job {
    std::uint32_t first, count;  // in regions_
  };
  std::vector<Source> sources_;
  std::vector<std::size_t> stretching_;  // operations whose copies are stretched first
  std::vector<std::uint8_t> bare_, blocked_;
  std::vector<std::size_t> group_;
  std::vector<SDL_Rect> regions_;
  std::vector<Job> jobs_, shared_, own_;
  bool havePrevious_ = false;
  std::vector<SDL_Rect> parts_;
  long markedArea_ = 0;            // the areas marked so far, or -1 once past the view's
  std::vector<SDL_Rect> bands_;    // scratch of Band
  std::vector<SDL_FRect> inPart_;  // scratch of Run
};
