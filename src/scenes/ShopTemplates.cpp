/*
 * Assembles the shop and the rating dialog from interface parts and connects their buttons to the
 * dialog classes. The shop has a balance line, two tabs and one list of offers for each tab; both
 * lists are built up front, and switching tabs shows one and hides the other. Buying is left to
 * ShopDialog: a button passes on just the offer's index, so row order, booster ids and catalogue
 * order have to agree. Button handlers hold checked references, so a press that outlives its
 * dialog does nothing.
 */
#include "scenes/ShopTemplates.h"

#include <cmath>
#include <string>

#include "chain/SphereKinds.h"
#include "scenes/AdViews.h"
#include "scenes/ItemViews.h"
#include "scenes/UiKit.h"
#include "session/AdmobController.h"
#include "session/BoosterNumber.h"
#include "session/RewardedButton.h"
#include "session/ShopDialog.h"
#include "shell/CurrencyBallance.h"
#include "shell/Purchaser.h"
#include "shell/RateDialog.h"
#include "shell/StoreCatalogue.h"
#include "shell/TabBehaviour.h"
#include "shell/UiText.h"

namespace {

// Sizes and places are in interface units. Heights count from the dialog's centre, so the frame
// reaches 650 up and down.
constexpr float SHOP_WIDTH = 940, SHOP_HEIGHT = 1300;
constexpr float BALANCE_Y = 520, TAB_Y = 400, TAB_WIDTH = 400, TAB_HEIGHT = 104;
// Offer rows: the first row's height, the step between rows, the row's size.
constexpr float ROW_TOP = 230, ROW_STEP = 160, ROW_WIDTH = 820, ROW_HEIGHT = 140;
// Measured from the row's centre. A row spans -410 to 410 and its buy button 210 to 390, which
// leaves the name the space from -240 to 210.
constexpr float ICON_X = -320, NAME_X = -240, BUY_X = 300;
constexpr float BUY_WIDTH = 180, BUY_HEIGHT = 100;

// Indexed by the booster's id. Keep the order of BallBoosterType and add a name for each new type,
// or AddBoosterOffers reads past the end.
const char* const BOOSTER_NAMES[] = {"Rain of bombs", "Bomb ball", "Multicolour ball",
                                     "Colour ball", "Backward roll"};

// Works from the right, so earlier inserts don't shift the places still to come: 1234567 becomes
// 1234,567 and then 1,234,567. Numbers of up to three digits stay as they are. Expects zero or
// more, as a minus sign would be counted like a digit.
std::string WithThousands(int value) {
  std::string digits = std::to_string(value);
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(std::size_t(i), ",");
  }
  return digits;
}

// A row of an offer list: its backing panel, the name and the line under it.
GameObject* AddOfferRow(World& world, GameObject* list, int index, const std::string& name,
                        const std::string& detail, Color detailColor) {
  // Row 0 stands at y 230, row 1 at 70 and row 4 at -410.
  GameObject* row = AddObject(world, list, "Row_" + std::to_string(index),
                              Ui(0, ROW_TOP - ROW_STEP * float(index)));
  UiPanel* back = AddPanel(world, row, {}, ROW_WIDTH, ROW_HEIGHT, UiPalette::PANEL, 34);
  back->borderWidth = 4;
  back->borderColor = UiPalette::OUTLINE;
  UiText* title = AddText(world, row, Ui(NAME_X, 22), name, 32, UiPalette::TEXT, 3);
  title->align = TextAlign::Left;
  UiText* line = AddText(world, row, Ui(NAME_X, -30), detail, 27, detailColor, 2);
  line->align = TextAlign::Left;
  return row;
}

// Makes one row for each booster type, with the id serving as row number, name index and the
// argument of the purchase.
GameObject* AddBoosterOffers(World& world, GameObject* root, ShopDialog* shop) {
  GameObject* list = AddObject(world, root, "Boosters", {});
  for (int id = 0; id < NUM_BALL_BOOSTER_TYPES; ++id) {
    const auto kind = static_cast<BallBoosterType>(id);
    GameObject* row =
        AddOfferRow(world, list, id, BOOSTER_NAMES[id],
                    "+" + std::to_string(ShopDialog::BOOSTER_NUMBERS[std::size_t(id)]) + " for " +
                        std::to_string(ShopDialog::BOOSTER_PRICE) + " rubies",
                    UiPalette::TEXT_SOFT);
    GameObject* icon = AddObject(world, row, "Icon", Ui(ICON_X, 0));
    icon->AddComponent<BoosterIconView>(GlyphOf(kind), 52);
    // The stock already owned, on the icon's corner as on the footer's buttons.
    GameObject* owned = AddObject(world, icon, "Owned", Ui(46, 38));
    auto* badge = owned->AddComponent<UiPanel>();
    // A radius of half the side turns the square panel into a disc.
    badge->width = badge->height = 50;
    badge->radius = 25;
    badge->color = UiPalette::RUBY;
    badge->borderWidth = 4;
    badge->borderColor = UiPalette::OUTLINE;
    // The text starts empty; the BoosterNumber added to the same object is told which booster's
    // stock it stands for.
    auto* count = owned->AddComponent<UiText>("", 26, UiPalette::TEXT);
    count->outline = 3;
    count->outlineColor = UiPalette::OUTLINE;
    owned->AddComponent<BoosterNumber>()->boosterID = kind;

    GameObject* buy =
        AddButton(world, row, std::to_string(ShopDialog::BOOSTER_PRICE), Ui(BUY_X, 0), BUY_WIDTH,
                  BUY_HEIGHT, UiPalette::RUBY, [ref = Ref<ShopDialog>(shop), id] {
                    // The handler keeps a Ref instead of the bare pointer, so a press after the
                    // dialog is gone finds nothing and is ignored.
                    if (ShopDialog* s = ref.Get()) {
                      s->OnBuyBoosterClick(id);
                    }
                  });
    buy->name = "Buy_" + std::to_string(id);
    // The price reads as a gem and the number beside it.
    AddObject(world, buy, "Gem", Ui(-42, 4))->AddComponent<UiGem>()->radius = 22;
    // Relies on AddButton naming its label object Text. The label moves right to make room for the
    // gem on the left.
    buy->Find("Text")->SetLocalPosition(Ui(22, 4));
  }
  return list;
}

// The packs of the store catalogue, in its order; without a catalogue, a line saying the store
// is not available.
GameObject* AddRubyOffers(World& world, GameObject* root, ShopDialog* shop) {
  GameObject* list = AddObject(world, root, "Rubies", {});
  const StoreCatalogue* catalogue = StoreCatalogue::Get();
  // Returns early, so without a catalogue the free video row and the restore button are left out
  // too.
  if (!catalogue) {
    AddText(world, list, Ui(0, 0), "The store is not available.", 40, UiPalette::TEXT_SOFT, 3)
        ->gameObject()
        ->name = "Unavailable";
    return list;
  }
  // Counts rows and names the pack to BuyProduct at the same time, so it must rise by one for each
  // pack, even for one that should look different.
  int index = 0;
  for (const StoreCatalogue::Pack& pack : catalogue->packs) {
    const bool noAds = Purchaser::IsNoAdsPack(index, pack.id);
    GameObject* row = AddOfferRow(world, list, index, WithThousands(pack.value) + " rubies",
                                  noAds ? "and no more ads" : "ruby pack",
                                  noAds ? UiPalette::GOLD : UiPalette::TEXT_SOFT);
    // Bigger packs show more gems.
    const int gems = 1 + index / 2;
    // Packs 0 and 1 show one gem, 2 and 3 show two, and 4 shows three. Spread centres the group on
    // the icon's place and lowers the outer gems: three gems get -1, 0 and 1, so x is -354, -320
    // and -286 and y is -4, 6 and -4.
    for (int g = 0; g < gems; ++g) {
      const float spread = float(g) - float(gems - 1) * 0.5f;
      AddObject(world, row, "Gem", Ui(ICON_X + spread * 34, 6 - std::abs(spread) * 10))
          ->AddComponent<UiGem>()
          ->radius = 34;
    }
    // The index is captured by value; by the time of a press the loop's counter has moved on.
    GameObject* buy = AddButton(world, row, pack.price, Ui(BUY_X, 0), BUY_WIDTH, BUY_HEIGHT,
                                UiPalette::GREEN, [ref = Ref<ShopDialog>(shop), index] {
                                  if (ShopDialog* s = ref.Get()) {
                                    s->BuyProduct(index);
                                  }
                                });
    buy->name = "Pack_" + std::to_string(index);
    ++index;
  }
  // Rubies for a watched video.
  GameObject* row = AddOfferRow(
      world, list, index, "Free rubies",
      "+" + std::to_string(AdmobController::REWARD_AMOUNT) + " for a video", UiPalette::TEXT_SOFT);
  AddObject(world, row, "Gem", Ui(ICON_X, 6))->AddComponent<UiGem>()->radius = 34;
  // Has no handler of its own; the RewardedButton and VideoReadyLook added below are what set it
  // apart from the buy buttons.
  GameObject* video =
      AddButton(world, row, "Watch", Ui(BUY_X, 0), BUY_WIDTH, BUY_HEIGHT, UiPalette::GREEN, {});
  video->name = "Video";
  video->AddComponent<RewardedButton>();
  video->AddComponent<VideoReadyLook>();
  // After the loop the index equals the number of packs, which put the video row right under the
  // last one. This step moves on to the place below it.
  ++index;
  // Follows the rows, so its height depends on the catalogue: with four packs the index is 5 and y
  // is 230 - 800 + 10 = -560, still within the frame's 650.
  AddButton(world, list, "Restore purchases", Ui(0, ROW_TOP - ROW_STEP * float(index) + 10), 420,
            90, UiPalette::BLUE,
            [] {
              // Looked up at the moment of the press, since the purchaser is not part of this
              // dialog. If there is none, the press does nothing.
              if (Purchaser* purchaser = Purchaser::instance.Get()) {
                purchaser->RestorePurchases();
              }
            })
      ->name = "Restore";
  return list;
}

GameObject* BuildShopDialog(World& world) {
  auto* shop = AddDialogRoot<ShopDialog>(world, DIALOG_SHOP);
  GameObject* root = shop->gameObject();
  AddDialogFrame(world, root, SHOP_WIDTH, SHOP_HEIGHT, "Shop");

  GameObject* balance = AddObject(world, root, "Balance", Ui(0, BALANCE_Y));
  UiPanel* pill = AddPanel(world, balance, {}, 300, 76, UiPalette::PANEL_DARK, 38);
  pill->borderWidth = 4;
  pill->borderColor = UiPalette::RUBY;
  AddObject(world, balance, "Gem", Ui(-95, 2))->AddComponent<UiGem>()->radius = 26;
  UiText* amount = AddText(world, balance, Ui(20, 0), "", 40, UiPalette::TEXT, 3);
  amount->gameObject()->AddComponent<CurrencyBallance>();

  auto* tabs = root->AddComponent<TabBehaviour>();
  shop->tabs.Reset(tabs);
  // The order must match the names below and the tab numbers: boosters are 0 and rubies 1. Both
  // lists exist before the loop that hands them to the tabs.
  GameObject* contents[] = {AddBoosterOffers(world, root, shop), AddRubyOffers(world, root, shop)};
  const char* names[] = {"Boosters", "Rubies"};
  for (int i = 0; i < 2; ++i) {
    // Gives x -215 for the first tab and 215 for the second, which leaves a gap of 30 between
    // them.
    const Vec3 at = Ui((float(i) - 0.5f) * (TAB_WIDTH + 30), TAB_Y);
    // The chosen tab stands in a gold rim.
    GameObject* selected = AddObject(world, root, "Selected", at);
    auto* rim = selected->AddComponent<UiPanel>();
    // 20 wider and 30 taller than the button at the same centre, so 10 shows at each side and 15
    // above and below.
    rim->width = TAB_WIDTH + 20;
    rim->height = TAB_HEIGHT + 30;
    rim->radius = 46;
    rim->color = UiPalette::GOLD;
    GameObject* button = AddButton(world, root, names[i], at, TAB_WIDTH, TAB_HEIGHT,
                                   UiPalette::BLUE, [ref = Ref<TabBehaviour>(tabs), i] {
                                     if (TabBehaviour* t = ref.Get()) {
                                       t->SetCurrentTab(i);
                                     }
                                   });
    button->name = "Tab" + std::to_string(i);
    // These five lists run in parallel, and entry i in each belongs to tab i. Add to all of them
    // for a new tab. The button object itself also serves as the tab's name object.
    tabs->tabButtons.emplace_back(button);
    tabs->tabContents.emplace_back(contents[i]);
    tabs->tabNameObjects.emplace_back(button);
    tabs->selectedTabs.emplace_back(selected);
    tabs->tabName.emplace_back(names[i]);
    // Sets the opening state by hand, so that exactly one list and its rim are active before
    // SetCurrentTab is first called.
    contents[i]->SetActive(i == ShopDialog::BOOSTER_TAB);
    selected->SetActive(i == ShopDialog::BOOSTER_TAB);
  }

  // Stands at (440, 580), over the frame's upper right corner.
  AddButton(world, root, "X", Ui(SHOP_WIDTH / 2 - 30, SHOP_HEIGHT / 2 - 70), 96, 96, UiPalette::RED,
            Calls(shop, &ShopDialog::DongShop))
      ->name = "Close";
  return root;
}

GameObject* BuildRateDialog(World& world) {
  auto* dialog = AddDialogRoot<RateDialog>(world, DIALOG_RATE);
  GameObject* root = dialog->gameObject();
  AddDialogFrame(world, root, 820, 720, "Rate orbchain");
  // Five stars from x -240 to 240, 120 apart. The second and fourth sit 14 higher, which gives the
  // row a slight zigzag.
  for (int i = 0; i < 5; ++i) {
    auto* star = AddObject(world, root, "Star", Ui(float(i - 2) * 120, 150 + (i % 2) * 14))
                     ->AddComponent<UiStar>();
    star->radius = 50;
  }
  AddText(world, root, Ui(0, -10), "Tell other players what you think: rate the game in the store.",
          38, UiPalette::TEXT, 3)
      ->maxWidth = 660;
  // Hands over the dialog itself, not just its root object, so the two buttons can be tied to its
  // answers.
  AddYesNoButtons(world, *dialog,
                  {.noLabel = "Not now",
                   .noColor = UiPalette::GREY,
                   .yesLabel = "Rate",
                   .width = 300,
                   .y = -220});
  return root;
}

}  // namespace

// Registers the two builders without running them; a dialog's objects are created when its
// template is instantiated.
void RegisterShopTemplates(TemplateRegistry& templates) {
  templates.Register(DIALOG_SHOP, BuildShopDialog);
  templates.Register(DIALOG_RATE, BuildRateDialog);
}
