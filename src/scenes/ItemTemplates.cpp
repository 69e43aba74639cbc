/*
 * Builds the play screen's pick-up items, the rain's falling bomb, the two ball markers and the
 * footer of booster buttons out of components. RegisterItemTemplates ties a template name to each
 * builder, and FillItemNames hands names from the same constants to MonoUtils, so that what it
 * asks for by name matches what was registered. The builders assemble and wire; drawing and
 * per-frame behaviour belong to the attached components. Within one footer button the parts share
 * a booster kind and reach each other through Refs set while the button is built.
 */
#include "scenes/ItemTemplates.h"

#include <string>

#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Contacts.h"
#include "engine/Input.h"
#include "scenes/BallView.h"
#include "scenes/ItemViews.h"
#include "scenes/UiKit.h"
#include "session/BoosterFollower.h"
#include "session/BoosterNumber.h"
#include "session/FooterBooster.h"
#include "session/ItemKinds.h"
#include "session/SpriteDisplay.h"
#include "shell/UiText.h"

namespace {

// An item's trigger circle, a little larger than a ball's.
constexpr float ITEM_COLLIDER_RADIUS = 0.34f;
// The stock counter sits on the button's upper right corner.
constexpr Vec3 COUNT_OFFSET = Ui(64, 46);
// The badge's diameter. Centred at (64, 46) with a radius of 29, it reaches 93 across and 75 up,
// so it overhangs the button's corner at (90, 64).
constexpr float COUNT_SIZE = 58;
constexpr float ICON_RADIUS = 46;
// The booster's name shows this far above the middle of its button while a mouse rests there.
constexpr float TOOLTIP_RISE = 112;
constexpr float TOOLTIP_WIDTH = 330;

// Kind decides what the item is and the glyph only what it looks like; nothing here ties the two,
// so a registration must pass a matching pair. ItemView looks for an Item on this same object and
// draws nothing without one, so Kind has to be an Item.
template <class Kind>
GameObject* BuildItem(World& world, const char* name, ItemGlyph glyph) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Item";
  obj->AddComponent<Kind>();
  Collider::AddCircle(*obj, ITEM_COLLIDER_RADIUS);
  obj->AddComponent<ItemView>(glyph);
  return obj;
}

// A bomb ball already in flight: the rain places and moves it, the chain takes it for a bomb
// shot where it lands.
GameObject* BuildRainBomb(World& world) {
  GameObject* obj = world.CreateObject(RAIN_BOMB);
  obj->tag = "Sphere";
  auto* ball = obj->AddComponent<Sphere>();
  ball->type = SphereType::Bomb;
  ball->status = SphereStatus::Flying;
  Collider::AddCircle(*obj, Sphere::COLLIDER_RADIUS);
  obj->AddComponent<BallView>();
  return obj;
}

GameObject* BuildBoosterFollower(World& world) {
  GameObject* obj = world.CreateObject(BOOSTER_FOLLOWER);
  auto* follower = obj->AddComponent<BoosterFollower>();
  // Filled in order of enum value, so sprite[k] belongs to kind k. BoosterMarkerView turns these
  // names back into glyphs through GlyphOfSprite.
  for (int kind = 0; kind < NUM_BALL_BOOSTER_TYPES; ++kind) {
    follower->sprite.push_back(BoosterSpriteName(static_cast<BallBoosterType>(kind)));
  }
  // The display sits on the follower's own object, not on a child, because BoosterMarkerView
  // searches just that object for it.
  follower->image.Reset(obj->AddComponent<SpriteDisplay>());
  obj->AddComponent<BoosterMarkerView>();
  return obj;
}

// No sprites: the change-colour look is the same whatever the ball carries.
GameObject* BuildChangeColorFX(World& world) {
  GameObject* obj = world.CreateObject(CHANGE_COLOR_FX);
  obj->AddComponent<BoosterFollower>();
  obj->AddComponent<ChangeColorMarkerView>();
  return obj;
}

void AddBoosterButton(World& world, GameObject* footer, BallBoosterType kind, float x) {
  GameObject* button = AddObject(world, footer, "Booster" + std::string(ToString(kind)), Ui(x, 0));
  auto* face = button->AddComponent<UiPanel>();
  face->width = FOOTER_BUTTON_WIDTH;
  face->height = FOOTER_BUTTON_HEIGHT;
  face->radius = 36;
  face->color = UiPalette::PANEL;
  face->borderWidth = 4;
  face->raised = true;
  // A press on the button is the interface's: it never fires the cannon.
  auto* target = button->AddComponent<PointerTarget>();
  target->interface = true;
  target->shape = PointerTarget::Shape::Box;
  // Half of 180 by 128 gives 90 by 64, so the press area matches the face. BoosterButtonState
  // tests the mouse against this same box for the tooltip.
  target->halfSize = {FOOTER_BUTTON_WIDTH / 2, FOOTER_BUTTON_HEIGHT / 2, 0};
  // The callbacks capture a Ref instead of the raw pointer and test it before use, so a press
  // after the face is gone does nothing.
  const Ref<UiPanel> pressedFace(face);
  target->onDown.push_back([pressedFace] {
    if (pressedFace) {
      pressedFace->pressed = true;
    }
  });
  target->onUp.push_back([pressedFace] {
    if (pressedFace) {
      pressedFace->pressed = false;
    }
  });
  AddObject(world, button, "Icon", Ui(0, 4))
      ->AddComponent<BoosterIconView>(GlyphOf(kind), ICON_RADIUS);

  auto* state = button->AddComponent<BoosterButtonState>();
  // The state, the counter and the FooterBooster below must all get the same kind, or the shade,
  // the number and the button would speak of different boosters.
  state->boosterID = kind;
  // Over the face and icon, under the count: an empty button reads as out of use.
  UiPanel* shade = AddPanel(world, button, {}, FOOTER_BUTTON_WIDTH, FOOTER_BUTTON_HEIGHT,
                            UiPalette::PANEL_DARK.WithAlpha(0.65f), 36);
  state->shade.Reset(shade->gameObject());
  // Starts hidden; BoosterButtonState::LateUpdate switches it on when the stock is empty.
  shade->gameObject()->SetActive(false);

  GameObject* count = AddObject(world, button, "Count", COUNT_OFFSET);
  auto* badge = count->AddComponent<UiPanel>();
  badge->width = badge->height = COUNT_SIZE;
  badge->radius = COUNT_SIZE / 2;
  badge->color = UiPalette::RUBY;
  badge->borderWidth = 4;
  badge->borderColor = UiPalette::OUTLINE;
  auto* label = count->AddComponent<UiText>("", 30, UiPalette::TEXT);
  label->outline = 3;
  label->outlineColor = UiPalette::OUTLINE;
  auto* counter = count->AddComponent<BoosterNumber>();
  counter->boosterID = kind;
  counter->text.Reset(label);

  // At 112 up and 64 high the panel spans 80 to 144, which clears both the button's top edge at 64
  // and the count badge, which ends at 75.
  GameObject* tooltip = AddObject(world, button, "Tooltip", Ui(0, TOOLTIP_RISE));
  AddPanel(world, tooltip, {}, TOOLTIP_WIDTH, 64, UiPalette::PANEL_DARK, 20)->borderWidth = 3;
  state->tooltipText.Reset(AddText(world, tooltip, {}, "", 28, UiPalette::TEXT));
  state->tooltip.Reset(tooltip);
  tooltip->SetActive(false);

  auto* booster = button->AddComponent<FooterBooster>();
  booster->boosterID = kind;
  booster->boosterNumber.Reset(counter);
}

// The band is centred at -880 and 160 high, so it covers -960 to -800. The buttons are children of
// the footer, so their positions are relative to its middle.
GameObject* BuildFooter(World& world) {
  GameObject* footer = world.CreateObject(FOOTER);
  footer->SetPosition(Ui(0, FOOTER_Y));
  UiPanel* band = AddPanel(world, footer, {}, 1080, FOOTER_HEIGHT, UiPalette::PANEL_DARK, 0);
  band->color.a = 0.85f;
  AddPanel(world, footer, Ui(0, FOOTER_HEIGHT / 2), 1080, 5, UiPalette::PANEL_BORDER, 0)->color.a =
      0.7f;
  for (int kind = 0; kind < NUM_BALL_BOOSTER_TYPES; ++kind) {
    // The integer division makes the middle kind sit at 0: five kinds land at -420, -210, 0, 210
    // and 420, with 30 units between neighbours. An even number of kinds would sit half a spacing
    // to the left.
    const float x = FOOTER_BUTTON_SPACING * float(kind - NUM_BALL_BOOSTER_TYPES / 2);
    AddBoosterButton(world, footer, static_cast<BallBoosterType>(kind), x);
  }
  return footer;
}

}  // namespace

// An item's name is given twice, as the key and as the name of the built object; keep the two
// equal when adding one.
void RegisterItemTemplates(TemplateRegistry& templates) {
  templates.Register(ITEM_BOMB,
                     [](World& w) { return BuildItem<ItemBomb>(w, ITEM_BOMB, ItemGlyph::Bomb); });
  templates.Register(
      ITEM_COLOR, [](World& w) { return BuildItem<ItemColor>(w, ITEM_COLOR, ItemGlyph::Color); });
  templates.Register(ITEM_MULTI_COLOR, [](World& w) {
    return BuildItem<ItemMultiColor>(w, ITEM_MULTI_COLOR, ItemGlyph::MultiColor);
  });
  templates.Register(
      ITEM_PAUSE, [](World& w) { return BuildItem<ItemPause>(w, ITEM_PAUSE, ItemGlyph::Pause); });
  templates.Register(ITEM_BACKWARD, [](World& w) {
    return BuildItem<ItemBackward>(w, ITEM_BACKWARD, ItemGlyph::Backward);
  });
  templates.Register(ITEM_RAIN_BOMB, [](World& w) {
    return BuildItem<ItemRainBomb>(w, ITEM_RAIN_BOMB, ItemGlyph::Rain);
  });
  templates.Register(ITEM_COIN,
                     [](World& w) { return BuildItem<ItemCoin>(w, ITEM_COIN, ItemGlyph::Coin); });
  templates.Register(RAIN_BOMB, BuildRainBomb);
  templates.Register(BOOSTER_FOLLOWER, BuildBoosterFollower);
  templates.Register(CHANGE_COLOR_FX, BuildChangeColorFX);
  templates.Register(FOOTER, BuildFooter);
}

// This copies names and builds nothing, so RegisterItemTemplates must have run before anything is
// created from them.
void FillItemNames(MonoUtils& utils) {
  utils.items = {ITEM_BOMB,  ITEM_COLOR,    ITEM_MULTI_COLOR,
                 ITEM_PAUSE, ITEM_BACKWARD, ITEM_RAIN_BOMB};
  utils.rainBomb = RAIN_BOMB;
  utils.boosterFollower = BOOSTER_FOLLOWER;
  utils.changeColorFX = CHANGE_COLOR_FX;
}
