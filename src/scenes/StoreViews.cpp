#include "scenes/StoreViews.h"

#include "engine/Input.h"
#include "scenes/UiKit.h"
#include "shell/ControlNames.h"
#include "shell/LocalStore.h"
#include "shell/StoreSheet.h"
#include "shell/UiText.h"

namespace {

// In front of the dialogs, behind the toast (a refusal may speak over the sheet).
constexpr float SHEET_Z = -2.5f;
// A sheet rising from the bottom of the design area (1080 x 1920).
constexpr float SHEET_WIDTH = 1020, SHEET_HEIGHT = 800, SHEET_Y = -560;
constexpr float TOP = SHEET_HEIGHT / 2;
constexpr float BUTTON_WIDTH = 430, BUTTON_HEIGHT = 130, BUTTONS_Y = -150;
// Interface units: more than any screen the fitting allows.
constexpr float SHADE_SIZE = 8000;

GameObject* BuildStoreSheet(World& world) {
  GameObject* root = world.CreateObject(LocalStore::SHEET_TEMPLATE);
  root->SetLocalPosition(Ui(0, 0, SHEET_Z));
  root->AddComponent<ControlScope>("Store");
  auto* sheet = root->AddComponent<StoreSheet>();

  // The game behind dims and takes no presses while the store asks.
  GameObject* shade = AddObject(world, root, "Shade", {});
  UiPanel* dim =
      AddPanel(world, shade, {}, SHADE_SIZE, SHADE_SIZE, Color(0.02f, 0.03f, 0.08f, 0.7f), 0);
  dim->radius = 0;
  auto* blocker = shade->AddComponent<PointerTarget>();
  blocker->interface = true;
  blocker->shape = PointerTarget::Shape::Box;
  blocker->halfSize = {SHADE_SIZE / 2, SHADE_SIZE / 2, 0};

  GameObject* body = AddObject(world, root, "Sheet", Ui(0, SHEET_Y, -0.01f));
  UiPanel* panel = AddPanel(world, body, {}, SHEET_WIDTH, SHEET_HEIGHT, UiPalette::PANEL, 60);
  panel->borderWidth = 6;
  panel->borderColor = UiPalette::PANEL_BORDER;
  panel->shadow = true;
  // The grip of a sheet that slid up.
  AddPanel(world, body, Ui(0, TOP - 34), 140, 14, UiPalette::TEXT_SOFT, 7);
  UiText* brand =
      AddText(world, body, Ui(-440, TOP - 92), "orbchain store", 34, UiPalette::GOLD, 3);
  brand->align = TextAlign::Left;
  UiText* local = AddText(world, body, Ui(440, TOP - 92), "local store", 28, UiPalette::TEXT_SOFT);
  local->align = TextAlign::Right;
  AddPanel(world, body, Ui(0, TOP - 140), SHEET_WIDTH - 80, 4, UiPalette::PANEL_BORDER, 2);

  // The product: a gem, its title, and under it what it is and the price.
  GameObject* product = AddObject(world, body, "Product", Ui(0, 80));
  UiPanel* card = AddPanel(world, product, {}, SHEET_WIDTH - 80, 220, UiPalette::PANEL_DARK, 40);
  card->borderWidth = 4;
  card->borderColor = UiPalette::OUTLINE;
  AddObject(world, product, "Gem", Ui(-370, 0))->AddComponent<UiGem>()->radius = 62;
  UiText* title = AddText(world, product, Ui(-280, 34), "", 40, UiPalette::TEXT, 3);
  title->align = TextAlign::Left;
  UiText* kind =
      AddText(world, product, Ui(-280, -36), "In-game purchase", 28, UiPalette::TEXT_SOFT);
  kind->align = TextAlign::Left;
  UiText* price = AddText(world, product, Ui(410, -36), "", 48, UiPalette::GOLD, 4);
  price->align = TextAlign::Right;
  sheet->title.Reset(title);
  sheet->price.Reset(price);

  GameObject* choice = AddObject(world, body, "Choice", Ui(0, BUTTONS_Y));
  AddButton(world, choice, "Cancel", Ui(-235, 0), BUTTON_WIDTH, BUTTON_HEIGHT, UiPalette::GREY,
            Calls(sheet, &StoreSheet::OnCancelClick));
  AddButton(world, choice, "Buy", Ui(235, 0), BUTTON_WIDTH, BUTTON_HEIGHT, UiPalette::GREEN,
            Calls(sheet, &StoreSheet::OnBuyClick));
  sheet->choice.Reset(choice);
  UiText* status =
      AddText(world, body, Ui(0, BUTTONS_Y), "Taking payment ...", 44, UiPalette::TEXT, 3);
  sheet->status.Reset(status);
  status->gameObject()->SetActive(false);

  AddText(world, body, Ui(0, -300), "A local store: no real money is charged.", 28,
          UiPalette::TEXT_SOFT);
  root->SetActive(false);
  return root;
}

}  // namespace

void RegisterStoreViews(TemplateRegistry& templates) {
  templates.Register(LocalStore::SHEET_TEMPLATE, BuildStoreSheet);
}
