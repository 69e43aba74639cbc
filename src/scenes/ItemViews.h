#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chain/SphereKinds.h"
#include "engine/Drawable.h"
#include "engine/Math.h"
#include "engine/Object.h"

class BoosterFollower;
class Item;
class UiText;
class SpriteDisplay;

// The looks of the pick-up items, the booster markers on chain balls and the footer's booster
// buttons, drawn from shapes. Each power-up has one glyph, shown the same way wherever it
// appears: on a round glowing token in the kind's colour.

enum class ItemGlyph { Bomb, Color, MultiColor, Pause, Backward, Rain, Coin };

// The glyph of a booster kind.
ItemGlyph GlyphOf(BallBoosterType kind);
// The marker sprite of a booster kind ("BoosterRain", "BoosterBomb", ...), and back.
std::string BoosterSpriteName(BallBoosterType kind);
std::optional<ItemGlyph> GlyphOfSprite(std::string_view sprite);

// A token of `radius` (in the canvas's current units) centred at `center`. `time` drives the
// glyph's small motions (the fuse's spark, the turning colours).
void DrawItemToken(Canvas& canvas, ItemGlyph glyph, Vec3 center, float radius, float time,
                   float alpha = 1);

// A pick-up on the board: the token bobs inside a pulsing halo, blinks in its last seconds
// and pops when collected. Add it to the item templates beside the Item.
class ItemView : public Drawable {
 public:
  explicit ItemView(ItemGlyph glyph);
  void Draw(Canvas& canvas) override;

 private:
  ItemGlyph glyph_;
  Ref<Item> item_;
  bool lookedUp_ = false;
  float bornAt_ = -1;       // game time of the first draw
  float collectedAt_ = -1;  // game time the collection was first seen
};

// A booster marker: a ring around the ball in the booster's colour and a small badge with its
// glyph at the ball's upper right, shrinking with the ball when it explodes. Reads the sprite
// of the SpriteDisplay beside it.
class BoosterMarkerView : public Drawable {
 public:
  BoosterMarkerView();
  void Draw(Canvas& canvas) override;

 private:
  Ref<SpriteDisplay> display_;
  Ref<BoosterFollower> follower_;
  bool lookedUp_ = false;
};

// The marker of a change-colour ball: the five ball colours circling it.
class ChangeColorMarkerView : public Drawable {
 public:
  ChangeColorMarkerView();
  void Draw(Canvas& canvas) override;

 private:
  Ref<BoosterFollower> follower_;
  bool lookedUp_ = false;
};

// The icon of a footer button: the booster's token, on the interface.
class BoosterIconView : public Drawable {
 public:
  BoosterIconView(ItemGlyph glyph, float radius);
  void Draw(Canvas& canvas) override;

 private:
  ItemGlyph glyph_;
  float radius_;
};

// The state a booster button shows: greyed out while its stock is empty, and a label naming
// the booster while a mouse rests on it. `shade` and `tooltip` are the button's children that
// show those; this behaviour turns them on and off.
class BoosterButtonState : public Behaviour {
 public:
  BallBoosterType boosterID = BallBoosterType::Rain;
  Ref<GameObject> shade, tooltip;
  Ref<UiText> tooltipText;

  // The name the label gives the booster.
  static std::string_view Name(BallBoosterType kind);
  void LateUpdate() override;

 private:
  // The stock as last read, kept until the saved values may have changed.
  bool Empty();
  std::optional<std::uint64_t> readRevision_;
  bool readEncrypted_ = false;
  BallBoosterType readBooster_ = BallBoosterType::Rain;
  bool empty_ = false;
};
