/*
 * Draws the pick-up items, the markers around balls and the footer icons from plain shapes, and
 * runs the shade and tooltip of the footer buttons. Items, marker badges and icons share
 * DrawItemToken, which takes its background from TokenColor and its picture from DrawGlyph. The
 * item and marker views find the components they read on their own object at the first draw, and
 * take their motion from the world's clock or the item's age. A booster kind reaches its marker as
 * a sprite name, written by BoosterSpriteName and read back by GlyphOfSprite. BoosterButtonState
 * paints nothing itself: it switches other objects on and off in LateUpdate.
 */
#include "scenes/ItemViews.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "scenes/BallArt.h"
#include "scenes/Palette.h"
#include "session/BallShooter.h"
#include "session/BoosterFollower.h"
#include "session/Item.h"
#include "session/SpriteDisplay.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CorvaneUtils.h"
#include "shell/UiGroup.h"
#include "shell/UiText.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TWO_PI = 2 * PI;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color OUTLINE = Color::Rgb(0x1A1233);
constexpr Color BOMB_BLACK = Color::Rgb(0x20232B);
constexpr Color BOMB_CAP = Color::Rgb(0x59606E);
constexpr Color FUSE = Color::Rgb(0xD8B27A);
constexpr Color SPARK = Color::Rgb(0xFFE07A);
constexpr Color GOLD = Color::Rgb(0xFFC93C);
constexpr Color GOLD_DARK = Color::Rgb(0xC98A12);

// Sprite names of the booster kinds, by value.
constexpr std::array<const char*, NUM_BALL_BOOSTER_TYPES> BOOSTER_SPRITES = {
    "BoosterRain", "BoosterBomb", "BoosterMultiColor", "BoosterColor", "BoosterBackward"};

// Sizes in world units: the item token, and the marker's ring and badge around a ball.
constexpr float ITEM_RADIUS = 0.34f;
// The badge offset (0.2, 0.2) lies about 0.28 from the ball's middle, so the badge sits on the
// upper right of this ring.
constexpr float MARKER_RING = 0.31f;
constexpr float MARKER_BADGE = 0.13f;
constexpr Vec3 MARKER_BADGE_OFFSET{0.2f, 0.2f, 0};
// An item pops in, bobs, and blinks during its last seconds.
constexpr float POP_IN_SECONDS = 0.25f;
constexpr float BOB_HEIGHT = 0.04f;
constexpr float BLINK_SECONDS = 2;
constexpr float BLINKS_PER_SECOND = 4;

// There is no default case, so a compiler can warn when a new glyph lacks a colour; the white at
// the end is for values outside the enum.
Color TokenColor(ItemGlyph glyph) {
  switch (glyph) {
    case ItemGlyph::Bomb:
      return Color::Rgb(0xE0483B);
    case ItemGlyph::Color:
      return Color::Rgb(0x8E5BD6);
    case ItemGlyph::MultiColor:
      return Color::Rgb(0x2A3566);
    case ItemGlyph::Pause:
      return Color::Rgb(0x2F86D0);
    case ItemGlyph::Backward:
      return Color::Rgb(0x2EA06A);
    case ItemGlyph::Rain:
      return Color::Rgb(0xF0802A);
    case ItemGlyph::Coin:
      return Color::Rgb(0x2E8C99);
  }
  return WHITE;
}

// Scales the colour's own alpha instead of replacing it: 0.5 faded by 0.4 gives 0.2.
Color Faded(Color c, float alpha) {
  return c.WithAlpha(c.a * alpha);
}

Color Lighter(Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// Angle 0 points right and PI / 2 points up, growing counter-clockwise.
Vec3 OnCircle(float radians, float radius) {
  return {std::cos(radians) * radius, std::sin(radians) * radius, 0};
}

// Points of an arc around `center` from `from` to `to` radians.
std::vector<Vec3> Arc(Vec3 center, float radius, float from, float to, int segments) {
  std::vector<Vec3> points;
  points.reserve(std::size_t(segments) + 1);
  // Both ends are included, which gives segments + 1 points; over a full turn the last point meets
  // the first and closes the ring. `segments` is a divisor and must be above zero.
  for (int i = 0; i <= segments; ++i) {
    points.push_back(center + OnCircle(from + (to - from) * float(i) / float(segments), radius));
  }
  return points;
}

// Ten corners 36 degrees apart, starting straight up and alternating between tip and notch.
// `inner` is a share of `radius`, not a length: 0.45 puts the notches at just under half.
std::vector<Vec3> Star(Vec3 center, float radius, float inner) {
  std::vector<Vec3> points;
  for (int i = 0; i < 10; ++i) {
    points.push_back(center +
                     OnCircle(PI / 2 + float(i) * PI / 5, i % 2 == 0 ? radius : radius * inner));
  }
  return points;
}

// ---- glyphs, `u` across the glyph's half-size ------------------------------------------------

void DrawSmallBomb(Canvas& canvas, Vec3 at, float r, float alpha) {
  canvas.FillCircle(at, r, Faded(BOMB_BLACK, alpha));
  canvas.FillCircle(at + Vec3(-0.35f * r, 0.35f * r), 0.28f * r, Faded(WHITE, 0.45f * alpha));
}

void DrawBombGlyph(Canvas& canvas, Vec3 c, float u, float time, float alpha) {
  const Vec3 body = c + Vec3(-0.1f * u, -0.12f * u);
  const float r = 0.62f * u;
  const Vec3 capDirection = OnCircle(PI / 4, 1);
  // The cap is centred on the body's rim and drawn first, so the body hides its inner half.
  canvas.FillRect(body + capDirection * r, 0.32f * u, 0.26f * u, 45, Faded(BOMB_CAP, alpha));
  DrawSmallBomb(canvas, body, r, alpha);
  const Vec3 fuseStart = body + capDirection * (r + 0.1f * u);
  const Vec3 fuseEnd = c + Vec3(0.62f * u, 0.78f * u);
  canvas.DrawPolyline({fuseStart, fuseStart + Vec3(0.12f * u, 0.22f * u), fuseEnd}, 0.1f * u,
                      Faded(FUSE, alpha));
  // The spark's size swings between 0.6 and 1 of full, about 3.7 times a second.
  const float flicker = 0.8f + 0.2f * std::sin(time * 23);
  canvas.FillPolygon(Star(fuseEnd, 0.26f * u * flicker, 0.45f), Faded(SPARK, alpha));
  canvas.FillCircle(fuseEnd, 0.08f * u, Faded(WHITE, alpha));
}

void DrawDropGlyph(Canvas& canvas, Vec3 c, float u, float time, float alpha) {
  // A drop of paint whose colour keeps changing through the ball colours.
  const Vec3 round = c + Vec3(0, -0.22f * u);
  const float r = 0.55f * u;
  // The arc leaves 0.75 radians open on either side of the top; the point added next fills that
  // opening with the drop's tip.
  std::vector<Vec3> drop = Arc(round, r, PI / 2 + 0.75f, PI / 2 + TWO_PI - 0.75f, 20);
  drop.push_back(c + Vec3(0, 0.85f * u));
  // A colour holds for two thirds of a second: at time 2 the index is 3. Time must not be
  // negative, since % would then give a negative index.
  const Color paint = Palette::Ball(int(std::floor(time * 1.5f)) % Palette::BALL_COLORS);
  canvas.FillPolygon(drop, Faded(WHITE, alpha));
  // The smaller copy on top leaves the white drop showing as an outline.
  std::vector<Vec3> inner = Arc(round, r * 0.8f, PI / 2 + 0.75f, PI / 2 + TWO_PI - 0.75f, 20);
  inner.push_back(c + Vec3(0, 0.6f * u));
  canvas.FillPolygon(inner, Faded(paint, alpha));
  canvas.FillCircle(round + Vec3(-0.2f * u, 0.1f * u), 0.12f * u, Faded(WHITE, 0.6f * alpha));
}

void DrawWheelGlyph(Canvas& canvas, Vec3 c, float u, float time, float alpha) {
  // The five ball colours as a slowly turning wheel.
  const float turn = time * 1.2f;
  const float r = 0.72f * u;
  canvas.FillCircle(c, r + 0.1f * u, Faded(WHITE, alpha));
  for (int k = 0; k < Palette::BALL_COLORS; ++k) {
    // With five colours a wedge spans 72 degrees. Adding the centre to its arc closes it into a
    // slice, and the white disc behind stays visible as a rim 0.1 of `u` wide.
    const float from = turn + TWO_PI * float(k) / Palette::BALL_COLORS;
    std::vector<Vec3> wedge = Arc(c, r, from, from + TWO_PI / Palette::BALL_COLORS, 6);
    wedge.push_back(c);
    canvas.FillPolygon(wedge, Faded(Palette::BALL[k], alpha));
  }
  canvas.FillCircle(c, 0.2f * u, Faded(WHITE, alpha));
}

void DrawPauseGlyph(Canvas& canvas, Vec3 c, float u, float alpha) {
  // Bars 0.3 wide centred at 0.27 leave a gap of 0.24 between them, in shares of `u`.
  for (const float x : {-0.27f, 0.27f}) {
    canvas.FillRect(c + Vec3(x * u, 0), 0.3f * u, 1.05f * u, 0, Faded(WHITE, alpha));
  }
}

void DrawRewindGlyph(Canvas& canvas, Vec3 c, float u, float alpha) {
  // Each value is the left tip of a triangle 0.75 wide, so the first ends at -0.07, just short of
  // the second's tip at -0.05.
  for (const float tip : {-0.82f, -0.05f}) {
    canvas.FillPolygon({c + Vec3(tip * u, 0), c + Vec3((tip + 0.75f) * u, 0.58f * u),
                        c + Vec3((tip + 0.75f) * u, -0.58f * u)},
                       Faded(WHITE, alpha));
  }
}

void DrawRainGlyph(Canvas& canvas, Vec3 c, float u, float alpha) {
  // Three bombs falling from the upper left, as the rain's bombs do.
  const Vec3 up = Vec3(-3, 8, 0).Normalized();
  for (const Vec3 at : {Vec3(-0.45f, 0.3f), Vec3(0.12f, -0.1f), Vec3(0.5f, 0.5f)}) {
    const Vec3 p = c + at * u + Vec3(0, -0.15f * u);
    // The trail starts 0.2 from the bomb's middle, inside its radius of 0.26, so the bomb drawn
    // afterwards covers the near end.
    canvas.DrawPolyline({p + up * (0.2f * u), p + up * (0.75f * u)}, 0.12f * u,
                        Faded(WHITE, 0.7f * alpha));
    DrawSmallBomb(canvas, p, 0.26f * u, alpha);
  }
}

void DrawCoinGlyph(Canvas& canvas, Vec3 c, float u, float alpha) {
  canvas.FillCircle(c, 0.78f * u, Faded(GOLD_DARK, alpha));
  // Raising the lighter disc by 0.04 makes the dark rim 0.16 thick at the bottom and 0.08 at the
  // top, which gives the coin its depth.
  canvas.FillCircle(c + Vec3(0, 0.04f * u), 0.66f * u, Faded(GOLD, alpha));
  canvas.FillPolygon(Star(c + Vec3(0, 0.02f * u), 0.42f * u, 0.45f), Faded(GOLD_DARK, alpha));
  canvas.FillCircle(c + Vec3(-0.3f * u, 0.3f * u), 0.12f * u, Faded(WHITE, 0.6f * alpha));
}

void DrawGlyph(Canvas& canvas, ItemGlyph glyph, Vec3 c, float u, float time, float alpha) {
  switch (glyph) {
    case ItemGlyph::Bomb:
      DrawBombGlyph(canvas, c, u, time, alpha);
      break;
    case ItemGlyph::Color:
      DrawDropGlyph(canvas, c, u, time, alpha);
      break;
    case ItemGlyph::MultiColor:
      DrawWheelGlyph(canvas, c, u, time, alpha);
      break;
    case ItemGlyph::Pause:
      DrawPauseGlyph(canvas, c, u, alpha);
      break;
    case ItemGlyph::Backward:
      DrawRewindGlyph(canvas, c, u, alpha);
      break;
    case ItemGlyph::Rain:
      DrawRainGlyph(canvas, c, u, alpha);
      break;
    case ItemGlyph::Coin:
      DrawCoinGlyph(canvas, c, u, alpha);
      break;
  }
}

// Looks a component up once, on the drawable's own object.
template <class T>
void LookUp(const Drawable& view, Ref<T>& ref) {
  // The ref becomes empty when the object has no such component, so callers test it before use.
  ref.Reset(view.gameObject()->GetComponent<T>());
}

}  // namespace

// The fallback for a value outside the enum is the bomb, so callers get a drawable glyph in every
// case.
ItemGlyph GlyphOf(BallBoosterType kind) {
  switch (kind) {
    case BallBoosterType::Rain:
      return ItemGlyph::Rain;
    case BallBoosterType::Bomb:
      return ItemGlyph::Bomb;
    case BallBoosterType::MultiColor:
      return ItemGlyph::MultiColor;
    case BallBoosterType::Color:
      return ItemGlyph::Color;
    case BallBoosterType::Backward:
      return ItemGlyph::Backward;
  }
  return ItemGlyph::Bomb;
}

std::string BoosterSpriteName(BallBoosterType kind) {
  const int k = int(kind);
  // The range check keeps an out-of-range value from indexing past the table.
  return k >= 0 && k < NUM_BALL_BOOSTER_TYPES ? BOOSTER_SPRITES[std::size_t(k)] : "";
}

// The inverse of BoosterSpriteName. A name outside the table gives nullopt, which
// BoosterMarkerView takes as nothing to draw. Pause and Coin cannot come out of here, as no
// booster kind maps to them.
std::optional<ItemGlyph> GlyphOfSprite(std::string_view sprite) {
  for (int k = 0; k < NUM_BALL_BOOSTER_TYPES; ++k) {
    if (sprite == BOOSTER_SPRITES[std::size_t(k)]) {
      return GlyphOf(static_cast<BallBoosterType>(k));
    }
  }
  return std::nullopt;
}

// Paints from back to front: shadow, outline, light rim, face, gloss, glyph. All sizes are shares
// of `radius`, so the same code serves world units for items and interface units for the footer.
void DrawItemToken(Canvas& canvas, ItemGlyph glyph, Vec3 center, float radius, float time,
                   float alpha) {
  const Color base = TokenColor(glyph);
  canvas.FillCircle(center + Vec3(0.06f * radius, -0.08f * radius), radius,
                    Color(0, 0, 0, 0.3f * alpha));
  canvas.FillCircle(center, radius, Faded(OUTLINE, alpha));
  canvas.FillCircle(center, 0.88f * radius, Faded(Lighter(base, 0.35f), alpha));
  // Shifted down and to the right, so the lighter disc beneath shows wider at the upper left, the
  // side the light comes from.
  canvas.FillCircle(center + Vec3(0.04f * radius, -0.05f * radius), 0.8f * radius,
                    Faded(base, alpha));
  // A gloss across the top, lit from the upper left like the balls.
  canvas.FillCircle(center + Vec3(-0.3f * radius, 0.36f * radius), 0.22f * radius,
                    Faded(WHITE, 0.28f * alpha));
  // The glyph's half-size is 0.56 of the radius, which keeps even the bomb's spark, the farthest
  // reaching part, inside the face.
  DrawGlyph(canvas, glyph, center, 0.56f * radius, time, alpha);
}

// ---- ItemView -------------------------------------------------------------------------------

ItemView::ItemView(ItemGlyph glyph) : glyph_(glyph) {}

void ItemView::Draw(Canvas& canvas) {
  if (!lookedUp_) {
    // Done at the first draw, when the builder has finished adding components. The flag is set
    // even if nothing was found, so an Item added later would not be noticed.
    LookUp(*this, item_);
    lookedUp_ = true;
  }
  const Item* item = item_.Get();
  if (!item) {
    return;
  }
  const float now = gameObject()->world().Time();
  const float age = item->Age();
  // EaseOutBack shoots a little past full size before settling; the clamp holds the scale at its
  // end value once the pop-in is over.
  float scale = Evaluate(Ease::EaseOutBack, Clamp01(age / POP_IN_SECONDS));
  float alpha = 1;
  if (item->IsCollected()) {
    // A negative value means the collection has not been seen yet. The first draw after it stores
    // the time, and the fade is measured from there.
    if (collectedAt_ < 0) {
      collectedAt_ = now;
    }
    // Replaces the pop-in scale: halfway through the linger the token is 1.3 times its size at
    // half alpha, and at the end it is fully transparent.
    const float k = Clamp01((now - collectedAt_) / Item::COLLECTED_LINGER);
    scale = 1 + 0.6f * k;
    alpha = 1 - k;
  } else if (age > Item::LIFETIME - BLINK_SECONDS) {
    // Swings between 0.35 and 1 four times a second, so the item dims but does not vanish. A
    // collected item skips this and just fades.
    alpha = 0.35f + 0.65f * (0.5f + 0.5f * std::cos(age * TWO_PI * BLINKS_PER_SECOND));
  }
  if (scale <= 0 || alpha <= 0) {
    return;
  }
  // The absolute value keeps the radius positive on a mirrored object, whose scale is negative.
  const float r = ITEM_RADIUS * scale * std::fabs(gameObject()->LossyScale().x);
  const Vec3 at = gameObject()->Position() + Vec3(0, BOB_HEIGHT * std::sin(age * 3));
  // The glow's width breathes between 1.9 and 2.3 token diameters. It is drawn before the token
  // and so lies behind it.
  const float halo = 2 * r * (2.1f + 0.2f * std::sin(age * 5));
  canvas.DrawImage(BallArt::For(canvas).glow, at, halo, halo, 0,
                   Faded(Lighter(TokenColor(glyph_), 0.45f), alpha));
  DrawItemToken(canvas, glyph_, at, r, now, alpha);
}

// ---- markers --------------------------------------------------------------------------------

BoosterMarkerView::BoosterMarkerView() {
  sortOffset = -0.35f;  // over the ball and its covers
}

void BoosterMarkerView::Draw(Canvas& canvas) {
  if (!lookedUp_) {
    LookUp(*this, display_);
    LookUp(*this, follower_);
    lookedUp_ = true;
  }
  const SpriteDisplay* display = display_.Get();
  const std::optional<ItemGlyph> glyph = display ? GlyphOfSprite(display->sprite) : std::nullopt;
  if (!glyph) {
    return;
  }
  const BoosterFollower* follower = follower_.Get();
  const GameObject* ball = follower ? follower->target.Get() : nullptr;
  // The marker takes its size from the ball it follows, so it shrinks along with it and disappears
  // once the ball is almost gone. Without a target it keeps normal size.
  const float scale = ball ? std::fabs(ball->LossyScale().x) : 1.0f;
  if (scale <= 0.01f) {
    return;
  }
  const float now = gameObject()->world().Time();
  const Vec3 at = gameObject()->Position();
  // Between 0.2 and 1; it fades the ring, while the badge below keeps its own alpha.
  const float pulse = 0.6f + 0.4f * std::sin(now * 4);
  canvas.DrawPolyline(Arc(at, MARKER_RING * scale, 0, TWO_PI, 28), 0.045f * scale,
                      Faded(Lighter(TokenColor(*glyph), 0.4f), pulse));
  DrawItemToken(canvas, *glyph, at + MARKER_BADGE_OFFSET * scale, MARKER_BADGE * scale, now);
}

ChangeColorMarkerView::ChangeColorMarkerView() {
  // The same offset as BoosterMarkerView, so this marker also lies over the ball.
  sortOffset = -0.35f;
}

void ChangeColorMarkerView::Draw(Canvas& canvas) {
  if (!lookedUp_) {
    LookUp(*this, follower_);
    lookedUp_ = true;
  }
  const BoosterFollower* follower = follower_.Get();
  const GameObject* ball = follower ? follower->target.Get() : nullptr;
  const float scale = ball ? std::fabs(ball->LossyScale().x) : 1.0f;
  if (scale <= 0.01f) {
    return;
  }
  // At 2.5 radians a second, a full turn takes about 2.5 seconds.
  const float turn = gameObject()->world().Time() * 2.5f;
  const Vec3 at = gameObject()->Position();
  const float gap = 0.25f;  // radians between two arcs
  for (int k = 0; k < Palette::BALL_COLORS; ++k) {
    // With five colours the arcs start 1.26 radians apart and are about 1 radian long once the gap
    // is taken off.
    const float from = turn + TWO_PI * float(k) / Palette::BALL_COLORS;
    canvas.DrawPolyline(
        Arc(at, MARKER_RING * scale, from, from + TWO_PI / Palette::BALL_COLORS - gap, 6),
        0.06f * scale, Palette::BALL[k]);
  }
}

// ---- footer icon ----------------------------------------------------------------------------

BoosterIconView::BoosterIconView(ItemGlyph glyph, float radius) : glyph_(glyph), radius_(radius) {
  // The radius is in interface units, unlike the world units of the item and marker views.
  space = Space::Interface;
}

void BoosterIconView::Draw(Canvas& canvas) {
  // The placement's scale and alpha are applied to the whole token, so the icon shrinks and fades
  // with the interface around it.
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0 || at.scale <= 0) {
    return;
  }
  DrawItemToken(canvas, glyph_, at.center, radius_ * at.scale, gameObject()->world().Time(),
                at.alpha);
}

// The views point at string literals, so they stay valid for the whole run. A value outside the
// enum gives an empty name.
std::string_view BoosterButtonState::Name(BallBoosterType kind) {
  switch (kind) {
    case BallBoosterType::Rain:
      return "Rain of bombs";
    case BallBoosterType::Bomb:
      return "Bomb ball";
    case BallBoosterType::MultiColor:
      return "Multicolour ball";
    case BallBoosterType::Color:
      return "Colour ball";
    case BallBoosterType::Backward:
      return "Backward roll";
  }
  return {};
}

// LateUpdate asks every frame, so the answer is kept until the store's revision, the encryption
// switch or the booster kind differs from the last read. Leaving one out of the test could keep an
// outdated shade on the button. Zero and negative stock both count as empty.
bool BoosterButtonState::Empty() {
  const std::uint64_t revision = PrefStore::Instance().Revision();
  if (readRevision_ != revision || readEncrypted_ != CPlayerPrefs::_useRijndael ||
      readBooster_ != boosterID) {
    readRevision_ = revision;
    readEncrypted_ = CPlayerPrefs::_useRijndael;
    readBooster_ = boosterID;
    empty_ = Corvane::Utils::GetBoosterNumber(int(boosterID)) <= 0;
  }
  return empty_;
}

void BoosterButtonState::LateUpdate() {
  const bool empty = Empty();
  // Switches the shade only when its state differs, so SetActive is not called every frame.
  if (GameObject* s = shade.Get(); s && s->ActiveSelf() != empty) {
    s->SetActive(empty);
  }
  // Only a mouse rests on a button without pressing it.
  World& w = world();
  const BallShooter* shooter = BallShooter::instance.Get();
  const auto* target = gameObject()->GetComponent<PointerTarget>();
  // The tooltip needs a live BallShooter that reports a hovering pointer, no press in progress,
  // and the pointer inside the button's box. The screen position is converted first because the
  // box is in interface units.
  const bool hovered = shooter && shooter->pointerHovers && !w.input.PointerHeld() && target &&
                       target->Contains(w.ScreenToInterface(w.input.PointerScreen()));
  // Written before the tooltip is switched on, so its first frame shows the right words, and again
  // while hovered, so the text follows the stock: an empty bomb button reads "Bomb ball: none
  // left".
  if (UiText* label = tooltipText.Get(); label && hovered) {
    label->text = std::string(Name(boosterID)) + (empty ? ": none left" : "");
  }
  if (GameObject* t = tooltip.Get(); t && t->ActiveSelf() != hovered) {
    t->SetActive(hovered);
  }
}
