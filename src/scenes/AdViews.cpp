/*
 * Builds the game's own ads as object trees and draws them: three full-screen pages and a banner
 * strip. Each builder makes a root with a HouseAdScreen, which holds the state; its buttons call
 * that screen's methods, and the looks find it by walking up their parents to read the promotion,
 * kind and countdown. The banner's placement measures the free room above the footer and passes
 * position and size to the strip's look and press box. The pages instead draw at fixed interface
 * coordinates around the origin, so their buttons and pictures must be moved together.
 */
#include "scenes/AdViews.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "chain/SphereKinds.h"
#include "engine/Input.h"
#include "scenes/ItemTemplates.h"
#include "scenes/ItemViews.h"
#include "scenes/Palette.h"
#include "scenes/UiKit.h"
#include "session/BallShooter.h"
#include "session/FooterBooster.h"
#include "session/RewardedButton.h"
#include "shell/ControlNames.h"
#include "shell/HouseAdScreen.h"
#include "shell/HouseAds.h"
#include "shell/UiText.h"

namespace {

// In front of everything, the screen fader included: a network's ad covers the whole app.
constexpr float AD_Z = -110;
// Buttons stand just in front of their page.
constexpr float AD_BUTTON_Z = -0.1f;
// Interface units: more than any screen the fitting allows.
constexpr float COVER_SIZE = 8000;
// The card spans 450 units to each side and 620 up and down. The ribbon, the texts and the buttons
// stand at fixed heights chosen against these numbers, so a new size means moving them too.
constexpr float CARD_WIDTH = 900, CARD_HEIGHT = 1240;
// How far below its centre the cannon's body reaches, world units.
constexpr float CANNON_REACH = 1.0f;

constexpr Color BACKDROP = Color::Rgb(0x0B1024);
constexpr Color AD_TAG = Color::Rgb(0xFFC93C);

struct Promotion {
  const char* headline;
  const char* body;
  const char* line;       // the banner's one line
  const char* shortLine;  // the same for a narrow strip
};

// The order matters: DrawPromotionArt and DrawPromotionIcon choose their pictures by the same
// index. Where a body is split over two literals the space at the end of the first is needed, as
// DrawWrapped breaks only at spaces.
constexpr std::array<Promotion, 3> PROMOTIONS = {{
    {"Power up!",
     "Rain of bombs, bomb balls, multicolour and colour balls, backward rolls: stock them in "
     "the shop and clear any level.",
     "Boosters clear any level: get yours in the shop", "Boosters in the shop!"},
    {"A boss is coming!",
     "Bosses guard the road ahead. Strike them with every ball and keep a backward roll "
     "ready.",
     "Bosses wait on the map: are your boosters ready?", "A boss is coming!"},
    {"Play your way", "Turn on colour symbols at home: every ball colour gets a shape of its own.",
     "Colour symbols: a shape for every ball colour", "Try colour symbols!"},
}};

// Wraps the index, so a running count may be passed: 4 gives entry 1. The cast to an unsigned type
// comes before the remainder, which keeps even a negative index inside the table.
const Promotion& PromotionOf(int index) {
  return PROMOTIONS[std::size_t(index) % PROMOTIONS.size()];
}

// The search starts at the part's own object, where the page look finds its screen; the banner
// look sits on a child and finds it one step up. Null when no ancestor has one, and the looks then
// draw nothing.
HouseAdScreen* ScreenOf(const Component& part) {
  for (GameObject* at = part.gameObject(); at; at = at->Parent()) {
    if (auto* screen = at->GetComponent<HouseAdScreen>()) {
      return screen;
    }
  }
  return nullptr;
}

// ---- the promotions' art --------------------------------------------------------------------

void DrawBoosters(Canvas& canvas, Vec3 center, float size, float time) {
  for (int id = 0; id < NUM_BALL_BOOSTER_TYPES; ++id) {
    // Subtracting 2 centres a row of five: at size 440 they stand at -264, -132, 0, 132 and 264.
    const float x = (float(id) - 2) * size * 0.3f;
    // Even ids stand a tenth of the size higher, which makes the row a zigzag; the sine below adds
    // a small bob, shifted by id so that neighbours do not move in step.
    const float lift = (id % 2 == 0 ? 0.1f : 0) * size;
    DrawItemToken(canvas, GlyphOf(static_cast<BallBoosterType>(id)),
                  center + Vec3(x, lift + std::sin(time * 2 + float(id)) * size * 0.03f, 0),
                  size * 0.14f, time);
  }
}

// Every part is placed from `at` and measured in `r`, so the figure scales and bobs as one. Later
// shapes cover earlier ones, so the order of the calls is part of the picture.
void DrawBoss(Canvas& canvas, Vec3 center, float size, float time) {
  const float bob = std::sin(time * 1.7f) * size * 0.03f;
  const Vec3 at = center + Vec3(0, bob, 0);
  const float r = size * 0.36f;
  const Color body = Color::Rgb(0x7A3BB0), dark = Color::Rgb(0x4B1F73);
  // Horns, then the body, the belly and the face.
  for (float side : {-1.0f, 1.0f}) {
    // `side` mirrors the horn. Its lower corners lie inside the body's circle, which is painted
    // afterwards and hides the joint.
    canvas.FillPolygon(
        {at + Vec3(side * r * 0.45f, r * 0.7f, 0), at + Vec3(side * r * 0.95f, r * 1.45f, 0),
         at + Vec3(side * r * 0.85f, r * 0.45f, 0)},
        Color::Rgb(0xF2E3C6));
  }
  // Slightly larger and lower than the body, so it shows as a shaded rim underneath: it reaches
  // 1.10 r below the centre but only 0.98 r above it, where the body covers it.
  canvas.FillCircle(at + Vec3(0, -r * 0.06f, 0), r * 1.04f, dark);
  canvas.FillCircle(at, r, body);
  canvas.FillCircle(at + Vec3(0, -r * 0.35f, 0), r * 0.55f, Color::Rgb(0x9A62CC));
  for (float side : {-1.0f, 1.0f}) {
    canvas.FillCircle(at + Vec3(side * r * 0.38f, r * 0.22f, 0), r * 0.22f, Color(1, 1, 1, 1));
    // The pupils sit a little nearer the middle and lower than the whites, and at half their
    // radius stay inside them.
    canvas.FillCircle(at + Vec3(side * r * 0.34f, r * 0.18f, 0), r * 0.11f, Color::Rgb(0x1A1233));
  }
  canvas.FillRect(at + Vec3(0, -r * 0.28f, 0), r * 0.6f, r * 0.1f, 0, Color::Rgb(0x1A1233));
  // Its hearts.
  for (int i = 0; i < 3; ++i) {
    const Vec3 heart = at + Vec3((float(i) - 1) * r * 0.5f, -r * 1.3f, 0);
    // A heart is two discs side by side over a triangle pointing down.
    canvas.FillCircle(heart + Vec3(-r * 0.07f, 0, 0), r * 0.09f, UiPalette::RED);
    canvas.FillCircle(heart + Vec3(r * 0.07f, 0, 0), r * 0.09f, UiPalette::RED);
    canvas.FillPolygon({heart + Vec3(-r * 0.16f, -r * 0.02f, 0),
                        heart + Vec3(r * 0.16f, -r * 0.02f, 0), heart + Vec3(0, -r * 0.2f, 0)},
                       UiPalette::RED);
  }
}

// Each colour index gets its own outline, and any index past 3 gets the cross. `r` is a rough
// half-size: the shapes are scaled separately to look alike in weight, such as the diamond, whose
// corners reach about 0.92 r.
void DrawSymbol(Canvas& canvas, int color, Vec3 at, float r) {
  const Color ink = Color(1, 1, 1, 0.92f);
  switch (color) {
    case 0:
      canvas.FillPolygon({at + Vec3(0, r, 0), at + Vec3(-r * 0.9f, -r * 0.6f, 0),
                          at + Vec3(r * 0.9f, -r * 0.6f, 0)},
                         ink);
      break;
    case 1:
      canvas.FillRect(at, r * 1.4f, r * 1.4f, 0, ink);
      break;
    case 2:
      canvas.FillCircle(at, r * 0.8f, ink);
      break;
    case 3:
      canvas.FillRect(at, r * 1.3f, r * 1.3f, 45, ink);
      break;
    default:
      canvas.FillRect(at, r * 1.8f, r * 0.5f, 45, ink);
      canvas.FillRect(at, r * 1.8f, r * 0.5f, -45, ink);
      break;
  }
}

// The same centred row of five as the boosters, with the phase shifted from ball to ball so that a
// wave runs along it. The symbol is drawn last, over the highlight, so that nothing veils it.
void DrawSymbolBalls(Canvas& canvas, Vec3 center, float size, float time) {
  for (int i = 0; i < Palette::BALL_COLORS; ++i) {
    const float x = (float(i) - 2) * size * 0.3f;
    const Vec3 at = center + Vec3(x, std::sin(time * 2.2f + float(i) * 0.9f) * size * 0.04f, 0);
    const float r = size * 0.13f;
    canvas.FillCircle(at + Vec3(0, -r * 0.12f, 0), r * 1.06f, Color(0, 0, 0, 0.35f));
    canvas.FillCircle(at, r, Palette::Ball(i));
    canvas.FillCircle(at + Vec3(-r * 0.35f, r * 0.4f, 0), r * 0.28f, Color(1, 1, 1, 0.35f));
    DrawSymbol(canvas, i, at, r * 0.42f);
  }
}

// The cases follow the order of PROMOTIONS and wrap the index in the same way as PromotionOf, so
// picture and words agree. A fourth promotion would get the symbol balls until it has a case here
// and in DrawPromotionIcon.
void DrawPromotionArt(Canvas& canvas, int promotion, Vec3 center, float size, float time) {
  switch (std::size_t(promotion) % PROMOTIONS.size()) {
    case 0:
      DrawBoosters(canvas, center, size, time);
      break;
    case 1:
      DrawBoss(canvas, center, size, time);
      break;
    default:
      DrawSymbolBalls(canvas, center, size, time);
      break;
  }
}

// One token for the promotion, where the whole picture has no room.
void DrawPromotionIcon(Canvas& canvas, int promotion, Vec3 center, float radius, float time) {
  switch (std::size_t(promotion) % PROMOTIONS.size()) {
    case 0:
      DrawItemToken(canvas, ItemGlyph::Bomb, center, radius, time);
      break;
    case 1:
      // At radius 40 the boss is drawn at size 88, its body about 32 in radius. The lift of 10
      // brings the tips of its hearts to about 38 below the icon's centre.
      DrawBoss(canvas, center + Vec3(0, radius * 0.25f, 0), radius * 2.2f, time);
      break;
    default:
      // The disc symbol belongs to index 2, so ball and symbol must use the same number.
      canvas.FillCircle(center, radius, Palette::Ball(2));
      DrawSymbol(canvas, 2, center, radius * 0.45f);
      break;
  }
}

// The "AD" mark every ad carries.
void DrawAdTag(Canvas& canvas, Vec3 at, float height) {
  canvas.FillRect(at, height * 1.6f, height, 0, AD_TAG);
  canvas.DrawText("AD", at, height * 0.55f, UiPalette::OUTLINE);
}

// Text broken into lines between words to fit the card, its first line at `top`.
void DrawWrapped(Canvas& canvas, std::string_view text, float top, float size, Color color) {
  // Leaves 70 units free on each side of the card, so a line may be 760 wide.
  const float maxWidth = CARD_WIDTH - 140;
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string word(text.substr(start, end - start));
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word joins the line unless that makes it too wide. The test for an empty line lets a
    // single word wider than the card stand on a line of its own, instead of pushing an empty line
    // before it.
    if (!line.empty() && canvas.MeasureText(longer, size) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    // Steps over the space. After the last word `end` is the text's length, so this goes past it
    // and ends the loop.
    start = end + 1;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are centred and 1.6 times the text size apart: at size 34 from -130, the second stands
    // at -184.4.
    canvas.DrawText(lines[i], Vec3(0, top - float(i) * size * 1.6f, 0), size, color);
  }
}

// ---- the templates --------------------------------------------------------------------------

GameObject* AddAdRoot(World& world, const char* name, HouseAdScreen::Kind kind) {
  GameObject* root = world.CreateObject(name);
  root->SetLocalPosition({0, 0, AD_Z});
  root->AddComponent<ControlScope>("Ads");
  root->AddComponent<HouseAdScreen>()->kind = kind;
  return root;
}

// `root` must already have its HouseAdScreen, as AddAdRoot leaves it. `action` is the screen's
// method to run, so one helper serves Close and Skip alike.
GameObject* AddAdButton(World& world, GameObject* root, const char* name, const std::string& label,
                        Vec3 at, float width, Color color, void (HouseAdScreen::*action)()) {
  auto* screen = root->GetComponent<HouseAdScreen>();
  GameObject* button = AddButton(world, root, label, at + Vec3(0, 0, AD_BUTTON_Z), width, 104,
                                 color, [ref = Ref<HouseAdScreen>(screen), action] {
                                   // The button holds a Ref and asks it at each press; when it
                                   // gives no screen, the press does nothing.
                                   if (HouseAdScreen* s = ref.Get()) {
                                     (s->*action)();
                                   }
                                 });
  // Replaces the name with a fixed one, since the label is only what the player reads: the button
  // "Close" shows "X" on one page and "Collect" on another.
  button->name = name;
  return button;
}

// A full-screen page: it takes every press that misses its buttons.
GameObject* BuildPage(World& world, const char* name, HouseAdScreen::Kind kind) {
  GameObject* root = AddAdRoot(world, name, kind);
  root->AddComponent<HouseAdPageLook>();
  auto* blocker = root->AddComponent<PointerTarget>();
  blocker->interface = true;
  blocker->shape = PointerTarget::Shape::Box;
  // Half of COVER_SIZE each way makes the press box as large as the painted backdrop. It gets no
  // click handler, so a press that lands on it does nothing to the ad.
  blocker->halfSize = {COVER_SIZE / 2, COVER_SIZE / 2, 0};
  return root;
}

GameObject* BuildInterstitial(World& world) {
  GameObject* root = BuildPage(world, HOUSE_AD_INTERSTITIAL, HouseAdScreen::Kind::Interstitial);
  auto* screen = root->GetComponent<HouseAdScreen>();
  // The button shares its centre, 370 by 690, and its width of 104 with the countdown ring that
  // HouseAdPageLook draws before it; move both together.
  screen->closeButton.Reset(AddAdButton(world, root, "Close", "X", Ui(370, 690), 104,
                                        UiPalette::RED, &HouseAdScreen::Close));
  return root;
}

GameObject* BuildRewarded(World& world) {
  GameObject* root = BuildPage(world, HOUSE_AD_REWARDED, HouseAdScreen::Kind::Rewarded);
  auto* screen = root->GetComponent<HouseAdScreen>();
  // Skip and Collect run different methods of the screen, so leaving early and taking the reward
  // stay apart.
  screen->skipButton.Reset(AddAdButton(world, root, "Skip", "Skip", Ui(320, 690), 200,
                                       UiPalette::GREY, &HouseAdScreen::Skip));
  screen->closeButton.Reset(AddAdButton(world, root, "Close", "Collect", Ui(0, -545), 420,
                                        UiPalette::GREEN, &HouseAdScreen::Close));
  return root;
}

GameObject* BuildLanding(World& world) {
  GameObject* root = BuildPage(world, HOUSE_AD_LANDING, HouseAdScreen::Kind::Landing);
  auto* screen = root->GetComponent<HouseAdScreen>();
  screen->closeButton.Reset(AddAdButton(world, root, "Back", "Back to the game", Ui(0, -545), 560,
                                        UiPalette::BLUE, &HouseAdScreen::Close));
  return root;
}

// The placement sits on the root and the look and press box on a child, so the strip can be
// switched off while the placement stays active.
GameObject* BuildBanner(World& world) {
  GameObject* root = AddAdRoot(world, HOUSE_AD_BANNER, HouseAdScreen::Kind::Banner);
  root->AddComponent<HouseAdBannerPlacement>();
  auto* screen = root->GetComponent<HouseAdScreen>();
  GameObject* strip = world.CreateObject("Banner", root);
  strip->AddComponent<HouseAdBannerLook>();
  // The box gets no size here: HouseAdBannerPlacement sets it together with the drawn size.
  auto* target = strip->AddComponent<PointerTarget>();
  target->interface = true;
  target->shape = PointerTarget::Shape::Box;
  target->onClick.push_back([ref = Ref<HouseAdScreen>(screen)] {
    if (HouseAdScreen* s = ref.Get()) {
      s->Press();
    }
  });
  // The strip starts hidden, before it has a place or a size.
  strip->SetActive(false);
  screen->strip.Reset(strip);
  return root;
}

}  // namespace

// Each builder is registered under the same name it gives its root object.
void RegisterAdTemplates(TemplateRegistry& templates) {
  templates.Register(HOUSE_AD_BANNER, BuildBanner);
  templates.Register(HOUSE_AD_INTERSTITIAL, BuildInterstitial);
  templates.Register(HOUSE_AD_REWARDED, BuildRewarded);
  templates.Register(HOUSE_AD_LANDING, BuildLanding);
}

// ---- looks ------------------------------------------------------------------------------------

HouseAdPageLook::HouseAdPageLook() {
  space = Space::Interface;
}

// Paints from back to front, around the origin and not around the object's position. What follows
// the body text depends on the screen's kind.
void HouseAdPageLook::Draw(Canvas& canvas) {
  const HouseAdScreen* screen = ScreenOf(*this);
  if (!screen) {
    return;
  }
  const float time = world().UnscaledTime();
  const Promotion& promotion = PromotionOf(screen->promotion);
  canvas.FillRect({}, COVER_SIZE, COVER_SIZE, 0, BACKDROP);
  // Slow rays behind the card, in the gold of the game's ribbons.
  for (int i = 0; i < 12; ++i) {
    // Twelve rays 30 degrees apart turn by 12 degrees a second, so a full turn takes 30 seconds.
    // Each is a triangle 0.22 radians wide, about 12.6 degrees, with its point at height 180; the
    // tips add the same 180 to turn around that point.
    const float degrees = float(i) * 30 + time * 12;
    const float rad = degrees * 3.14159265f / 180;
    const Vec3 tip1(std::cos(rad - 0.11f) * 1400, std::sin(rad - 0.11f) * 1400 + 180, 0);
    const Vec3 tip2(std::cos(rad + 0.11f) * 1400, std::sin(rad + 0.11f) * 1400 + 180, 0);
    canvas.FillPolygon({Vec3(0, 180, 0), tip1, tip2}, UiPalette::GOLD.WithAlpha(0.07f));
  }
  // The card.
  canvas.FillRect(Vec3(8, -14, 0), CARD_WIDTH, CARD_HEIGHT, 0, Color(0, 0, 0, 0.35f));
  // The border is a larger rectangle under the panel, showing 8 units on each side. It also covers
  // most of the shadow: both end at 458 on the right, while at the bottom the shadow reaches -634
  // and the border -628.
  canvas.FillRect({}, CARD_WIDTH + 16, CARD_HEIGHT + 16, 0, UiPalette::PANEL_BORDER);
  canvas.FillRect({}, CARD_WIDTH, CARD_HEIGHT, 0, UiPalette::PANEL);
  // 200 high around 520, so its top edge meets the card's at 620.
  canvas.FillRect(Vec3(0, 520, 0), CARD_WIDTH, 200, 0, UiPalette::RIBBON);
  canvas.DrawText(promotion.headline, Vec3(0, 520, 0), 60, UiPalette::OUTLINE);
  DrawAdTag(canvas, Vec3(-CARD_WIDTH / 2 + 70, 690, 0), 56);
  canvas.FillCircle(Vec3(0, 170, 0), 215, UiPalette::PANEL_DARK);
  DrawPromotionArt(canvas, screen->promotion, Vec3(0, 160, 0), 440, time);

  DrawWrapped(canvas, promotion.body, -130, 34, UiPalette::TEXT);

  const float length = screen->CountdownSeconds();
  // The ring is drawn only while the countdown runs; its outer radius of 52 fills the width of the
  // close button that belongs there.
  if (screen->kind == HouseAdScreen::Kind::Interstitial && !screen->CountdownOver()) {
    // Where the close button will be: the seconds left in a ring.
    const Vec3 ring(370, 690, 0);
    canvas.FillCircle(ring, 52, UiPalette::OUTLINE);
    canvas.FillCircle(ring, 44, UiPalette::PANEL_DARK);
    canvas.DrawText(std::to_string(screen->SecondsLeft()), ring, 40, UiPalette::TEXT);
  }
  if (screen->kind == HouseAdScreen::Kind::Interstitial) {
    const std::string hint =
        screen->CountdownOver()
            ? "Close the ad to go back to your game"
            : "You can close this in " + std::to_string(screen->SecondsLeft()) + " s";
    canvas.DrawText(hint, Vec3(0, -470, 0), 32, UiPalette::TEXT_SOFT);
  }
  if (screen->kind == HouseAdScreen::Kind::Rewarded) {
    // The video's progress, and what it earns.
    const float played = std::clamp(screen->Elapsed() / length, 0.0f, 1.0f);
    const float barWidth = CARD_WIDTH - 120;
    canvas.FillRect(Vec3(0, -470, 0), barWidth, 28, 0, UiPalette::PANEL_DARK);
    // The bar is drawn from its centre, so the centre moves as it grows to keep the left end
    // still: a quarter played is 195 wide around -292.5, and starts at -390 like the track.
    canvas.FillRect(Vec3(-barWidth / 2 + barWidth * played / 2, -470, 0), barWidth * played, 28, 0,
                    UiPalette::GREEN);
    const std::string caption = screen->CountdownOver()
                                    ? "Reward earned! Collect it"
                                    : "Reward in " + std::to_string(screen->SecondsLeft()) + " s";
    canvas.DrawText(caption, Vec3(0, -415, 0), 40, UiPalette::GOLD);
  }
  if (screen->kind == HouseAdScreen::Kind::Landing) {
    DrawWrapped(canvas, "All of this is in your game already.", -450, 26, UiPalette::TEXT_SOFT);
  }
}

HouseAdBannerLook::HouseAdBannerLook() {
  space = Space::Interface;
}

void HouseAdBannerLook::Draw(Canvas& canvas) {
  const HouseAdScreen* screen = ScreenOf(*this);
  if (!screen) {
    return;
  }
  // The position is in world units and interface space has 100 to each, so it is scaled once here;
  // all offsets below are interface units from the strip's centre.
  const Vec3 at = gameObject()->Position() * 100;
  const float time = world().UnscaledTime();
  const Promotion& promotion = PromotionOf(screen->promotion);
  const float left = -width / 2;
  canvas.FillRect(at + Vec3(0, -4, 0), width, height, 0, Color(0, 0, 0, 0.35f));
  canvas.FillRect(at, width, height, 0, UiPalette::PANEL_DARK);
  canvas.FillRect(at + Vec3(0, height / 2 - 3, 0), width, 6, 0, UiPalette::GOLD);
  DrawAdTag(canvas, at + Vec3(left + 34, height / 2 - 26, 0), 30);
  // A strip beside the cannon has room for one token and the short line only.
  const bool wide = width >= 900;
  // The tag ends 58 units from the left edge. A wide strip has its picture centred at 250 and its
  // text from 415; a narrow one has its token from 60 to 140 and its text from 155.
  const float artX = left + (wide ? 250 : 100);
  if (wide) {
    DrawPromotionArt(canvas, screen->promotion, at + Vec3(artX, -4, 0), 170, time);
  } else {
    DrawPromotionIcon(canvas, screen->promotion, at + Vec3(artX, -6, 0), 40, time);
  }
  const float textLeft = artX + (wide ? 165 : 55);
  const char* line = wide ? promotion.line : promotion.shortLine;
  float size = 30;
  // Shrinks the text in steps of 2 until it ends 16 units before the right edge. A strip 1000 wide
  // has its text start at -85, which leaves 569. At size 16 the loop stops, even if the line is
  // still too wide.
  while (size > 16 && canvas.MeasureText(line, size) > width / 2 - textLeft - 16) {
    size -= 2;
  }
  canvas.DrawText(line, at + Vec3(textLeft, 0, 0), size, UiPalette::TEXT, TextAlign::Left);
}

// Finds the strip's place in interface units, trying the roomiest first: the full width at the
// screen's bottom without an active footer, the full width above the footer, then the space beside
// the cannon. A width of zero means there is no room.
HouseAdBannerPlacement::Place HouseAdBannerPlacement::Find() const {
  const World& w = world();
  // The screen's lower left corner. Interface space has its origin in the middle, so the width is
  // twice the corner's distance: -540 gives 1080.
  const Vec3 corner = w.ScreenToInterface({0, float(w.screenHeight), 0});
  Place place;
  place.bottom = corner.y;
  place.width = -2 * corner.x;
  const GameObject* footer = w.FindByName(FOOTER);
  const BallShooter* cannon = BallShooter::instance.Get();
  if (!footer || !footer->ActiveInHierarchy()) {
    return place;
  }
  // The footer's position is its centre in world units; adding half its height gives its top edge,
  // on which the strip stands.
  place.bottom = footer->Position().y * 100 + FOOTER_HEIGHT / 2;
  if (!cannon) {
    return place;
  }
  const Vec3 center = cannon->gameObject()->Position();
  // The cannon lives in world space, whose camera may differ from the interface's, so the point
  // goes through screen pixels to become comparable with `place.bottom`.
  const float low = w.ScreenToInterface(w.WorldToScreen(center - Vec3(0, CANNON_REACH, 0))).y;
  // The full width is kept only if a strip of FULL_HEIGHT fits under the cannon with CANNON_MARGIN
  // to spare.
  if (low - CANNON_MARGIN >= place.bottom + FULL_HEIGHT) {
    return place;
  }
  // Beside the cannon, on the wider side (the right one when they are alike: the cannon's
  // crew stands on the left).
  const float left = w.ScreenToInterface(w.WorldToScreen(center - Vec3(CANNON_REACH, 0, 0))).x;
  const float right = w.ScreenToInterface(w.WorldToScreen(center + Vec3(CANNON_REACH, 0, 0))).x;
  const float edge = place.width / 2;
  // Both rooms run from the screen's edge to the cannon's side less the margin. If the margin were
  // 20, a half-width of 540 and a cannon from -100 to 100 would give 420 on each side, and the tie
  // goes right.
  const float leftRoom = left - CANNON_MARGIN + edge;
  const float rightRoom = edge - (right + CANNON_MARGIN);
  const bool onRight = rightRoom >= leftRoom;
  place.width = std::max(leftRoom, rightRoom);
  // Sets the strip flush with the screen's edge on the chosen side: 420 wide on the right of that
  // screen, its centre is at 330.
  place.x = onRight ? edge - place.width / 2 : -edge + place.width / 2;
  // Zero is the sign for LateUpdate to hide the strip.
  if (place.width < LEAST_WIDTH) {
    place.width = 0;
  }
  return place;
}

// Measures anew on each call, so the strip follows the footer, the cannon and the screen's size.
// It can hide the strip but does not show it again.
void HouseAdBannerPlacement::LateUpdate() {
  const HouseAdScreen* screen = gameObject()->GetComponent<HouseAdScreen>();
  GameObject* strip = screen ? screen->strip.Get() : nullptr;
  if (!strip) {
    return;
  }
  const Place place = Find();
  if (place.width <= 0) {
    strip->SetActive(false);
    return;
  }
  // Back to world units. `bottom` is the lower edge, while the object's position is its centre,
  // hence the added half height.
  strip->SetPosition({place.x / 100, (place.bottom + place.height / 2) / 100, AD_Z});
  if (auto* look = strip->GetComponent<HouseAdBannerLook>()) {
    look->height = place.height;
    look->width = place.width;
  }
  // The press box takes the same size as the look, so what can be pressed is what is seen.
  if (auto* target = strip->GetComponent<PointerTarget>()) {
    target->halfSize = {place.width / 2, place.height / 2, 0};
  }
}

// Asks on each call, so the panel turns green or grey as soon as the answer changes; an object
// without a UiPanel is left alone.
void VideoReadyLook::LateUpdate() {
  const bool ready = RewardedButton::IsVideoReady();
  if (auto* face = gameObject()->GetComponent<UiPanel>()) {
    face->color = ready ? UiPalette::GREEN : UiPalette::GREY;
  }
}
