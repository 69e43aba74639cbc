/*
 * Builds the home and map scenes in code, object by object, from the shared interface pieces. Both
 * scene builders begin alike: screen fitting, key focus, backdrop and dialogs; then comes the
 * scene's own content with its controller, and the top and bottom rows hang from the edges that
 * the fitting returned. The map's road, buttons and scenery take their sideways place from one
 * curve, so they stay in step. Level buttons are instantiated by template name, so the templates
 * have to be registered before the map is built.
 */
#include "scenes/MenuScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "chain/LevelLoader.h"
#include "engine/Input.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/MenuLooks.h"
#include "scenes/ScreenSetup.h"
#include "scenes/ServiceTemplates.h"
#include "scenes/UiKit.h"
#include "shell/ButtonGotoScene.h"
#include "shell/CButton.h"
#include "shell/CUtils.h"
#include "shell/CurrencyBallance.h"
#include "shell/DialogController.h"
#include "shell/ExitGame.h"
#include "shell/HomeController.h"
#include "shell/KeyFocus.h"
#include "shell/LevelButton.h"
#include "shell/MapController.h"
#include "shell/Sound.h"
#include "shell/SwitchButtons.h"
#include "shell/UiRect.h"
#include "shell/UiText.h"
#include "shell/UiToggle.h"

namespace {

// Depths: the backdrop farthest, the map's scrolled content, then the bars over it. Dialogs,
// the toast and the fader lie nearer still.
constexpr float BACKDROP_Z = 6;
constexpr float CONTENT_Z = 3;
// Added to the content's 3 this puts the road at 3.5 and the scenery, 0.1 further back, at 3.6,
// both still in front of the backdrop at 6.
constexpr float ROAD_Z = 0.5f;  // behind the buttons, relative to the content
constexpr float BAR_Z = -0.5f;

// Sizes the press area, the round faces and the next-level ring together. Levels climb 220 units
// apart, so two neighbouring buttons keep at least 80 units between their edges.
constexpr float LEVEL_BUTTON_RADIUS = 70;
// Interface units between the road's points: every point costs a round join per stroke, and the
// curve is long and gentle.
constexpr float MAP_ROAD_POINT_STEP = 60;

void AddBackdrop(World& world, Color top, Color bottom) {
  GameObject* backdrop = world.CreateObject("Backdrop");
  backdrop->SetLocalPosition(Ui(0, 0, BACKDROP_Z));
  backdrop->AddComponent<Backdrop>(top, bottom);
}

void AddDialogs(World& world) {
  world.Instantiate(MENU_DIALOG_MANAGER);
}

// The ruby balance on a dark pill: the gem and the number.
void AddRubies(World& world, GameObject* parent, Vec3 at) {
  GameObject* pill = AddObject(world, parent, "Rubies", at);
  // A corner radius of 42 is half the height of 84, which makes the ends fully round.
  UiPanel* back = AddPanel(world, pill, {}, 230, 84, UiPalette::PANEL_DARK, 42);
  back->borderWidth = 4;
  back->borderColor = UiPalette::RUBY;
  AddObject(world, pill, "Gem", Ui(-72, 2))->AddComponent<UiGem>()->radius = 30;
  UiText* number = AddText(world, pill, Ui(22, 0), "", 40, UiPalette::TEXT, 3);
  number->gameObject()->AddComponent<CurrencyBallance>();
}

// Builds one line of the options panel; the Switch type decides which setting the row controls,
// and the rest is the same for each row.
template <class Switch>
void AddSwitchRow(World& world, GameObject* parent, const char* name, const char* caption,
                  float y) {
  UiText* label = AddText(world, parent, Ui(-360, y), caption, 40, UiPalette::TEXT, 3);
  label->align = TextAlign::Left;
  GameObject* row = AddObject(world, parent, std::string("Switch_") + name, Ui(280, y));
  auto* target = row->AddComponent<PointerTarget>();
  target->interface = true;
  target->shape = PointerTarget::Shape::Box;
  // Half sizes, so the press area is 150 by 80. The options rows are 85 units apart, which leaves
  // 5 units between two areas; a taller area or tighter rows would make them overlap.
  target->halfSize = {75, 40, 0};
  row->AddComponent<UiToggle>();
  row->AddComponent<UiSwitch>();
  row->AddComponent<Switch>();
}

void ShowQuitQuestion() {
  // Without a dialog controller the press does nothing.
  if (DialogController* manager = DialogController::instance.Get()) {
    manager->ShowDialog(DialogType::QuitGame, DialogShow::REPLACE_CURRENT);
  }
}

// ---- the level map ----------------------------------------------------------------------------

float RoadX(float y) {
  // The sine starts at zero on the first level and advances 0.75 radians per level: level 1 stands
  // at x 0, level 2 at about 204, level 3 at about 299, and a full swing takes a little over eight
  // levels.
  return MAP_ROAD_SWING * std::sin((y - MAP_FIRST_LEVEL_Y) / MAP_LEVEL_STEP * 0.75f);
}

// Trees on both sides of the road, spread the same way on every visit.
void AddScenery(World& world, GameObject* content, float height) {
  auto* scenery =
      AddObject(world, content, "Scenery", Ui(0, 0, ROAD_Z + 0.1f))->AddComponent<MapScenery>();
  // The fixed starting value makes the scatter repeatable; changing it, or the number or order of
  // the draws below, moves the trees.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result runs from 0 up to but
    // not including 1.
    return float(seed >> 8) / float(1u << 24);
  };
  for (float y = 80; y < height; y += 150) {
    for (const float side : {-1.0f, 1.0f}) {
      const float x = side * (400 + 110 * next());
      // The road swings out to 300 while trees stand 400 to 510 from the middle, so a tree at 400
      // beside a bend at 300 would be only 100 away and is left out.
      if (std::fabs(x - RoadX(y)) > 190) {
        // Braced values are evaluated left to right, so the height offset is drawn before the
        // radius, which falls between 42 and 68.
        scenery->trees.push_back({{x, y + 60 * next()}, 42 + 26 * next()});
      }
    }
  }
}

// Makes a level button in its starting state: open face showing, locked face and stars hidden,
// number empty. The references set here are how CButton and LevelButton reach those parts.
GameObject* BuildLevelButton(World& world) {
  GameObject* root = world.CreateObject(MAP_LEVEL_BUTTON);
  auto* target = root->AddComponent<PointerTarget>();
  target->interface = true;
  target->radius = LEVEL_BUTTON_RADIUS;
  auto* look = root->AddComponent<CButton>();
  auto* button = root->AddComponent<LevelButton>();
  button->starEffect = MAP_NEXT_LEVEL;

  auto addFace = [&](const char* name, Color color) {
    GameObject* face = AddObject(world, root, name, {});
    // A square of twice the radius with corners of one radius comes out as a circle, matching the
    // round press area.
    UiPanel* panel = AddPanel(world, face, {}, 2 * LEVEL_BUTTON_RADIUS, 2 * LEVEL_BUTTON_RADIUS,
                              color, LEVEL_BUTTON_RADIUS);
    panel->raised = true;
    panel->shadow = true;
    panel->borderWidth = 6;
    panel->borderColor = UiPalette::OUTLINE;
    return face;
  };
  GameObject* open = addFace("Open", UiPalette::BLUE);
  GameObject* locked = addFace("Locked", UiPalette::GREY);
  // The small negative depth puts the padlock in front of its face; the number and stars use the
  // same trick.
  AddObject(world, locked, "Lock", Ui(46, -46, -0.01f))->AddComponent<UiLock>()->size = 52;
  locked->SetActive(false);
  look->activeSprites.emplace_back(open);
  look->inactiveSprites.emplace_back(locked);

  UiText* number = AddText(world, root, Ui(0, 4, -0.02f), "", 52, UiPalette::TEXT, 4);
  // Both components refer to the same text object, so a change made through one shows for the
  // other.
  look->buttonText.Reset(number);
  button->levelText.Reset(number);

  GameObject* stars = AddObject(world, root, "Stars", Ui(0, 96, -0.02f));
  const struct { float x, y; } places[] = {{-54, -10}, {0, 4}, {54, -10}};
  // Pointers to the button's own fields, so the loop below can fill star1 to star3 from left to
  // right.
  Ref<GameObject>* lit[] = {&button->star1, &button->star2, &button->star3};
  for (int i = 0; i < 3; ++i) {
    auto* slot =
        AddObject(world, stars, "Slot", Ui(places[i].x, places[i].y))->AddComponent<UiStar>();
    slot->radius = 26;
    slot->lit = false;
    // The bright star is slightly larger and nearer than its unlit slot, so it covers the slot
    // when shown and leaves it visible when hidden.
    GameObject* star = AddObject(world, stars, "Star", Ui(places[i].x, places[i].y, -0.01f));
    star->AddComponent<UiStar>()->radius = 28;
    star->SetActive(false);
    lit[i]->Reset(star);
  }
  stars->SetActive(false);
  button->stars.Reset(stars);
  return root;
}

GameObject* BuildNextLevelMark(World& world) {
  GameObject* root = world.CreateObject(MAP_NEXT_LEVEL);
  // The ring's radius is 80, ten units outside the button's edge.
  root->AddComponent<NextLevelLook>()->radius = LEVEL_BUTTON_RADIUS + 10;
  return root;
}

void AddMapBar(World& world, GameObject& topEdge) {
  GameObject* bar = world.CreateObject("TopBar");
  bar->SetLocalPosition(Ui(0, 872, BAR_Z));
  UiPanel* back = AddPanel(world, bar, {}, 1080, 150, UiPalette::PANEL, 0);
  back->borderWidth = 5;
  // A press on the bar is meant for the bar.
  auto* cover = back->gameObject()->AddComponent<PointerTarget>();
  cover->interface = true;
  cover->shape = PointerTarget::Shape::Box;
  // Half of the bar's 1080 by 150, so the press area covers the whole panel.
  cover->halfSize = {540, 75, 0};
  GameObject* home = AddButton(world, bar, "Home", Ui(-420, 4), 180, 96, UiPalette::BLUE, {});
  auto* goHome = home->AddComponent<ButtonGotoScene>();
  goHome->sceneIndex = CUtils::HOME_SCENE;
  AddText(world, bar, Ui(-170, 4), "Levels", 46, UiPalette::TEXT, 4);
  AddRubies(world, bar, Ui(95, 4));
  AddButton(world, bar, "Shop", Ui(385, 4), 210, 96, UiPalette::RUBY, [] {
    // The controller is looked up at the moment of the press; if there is none, neither the sound
    // nor the shop is started.
    if (MapController* map = MapController::instance.Get()) {
      Sound::PlayButtonIfPresent();
      map->OpenShop();
    }
  });
  HangFromEdge(*bar, topEdge);
}

void AddEmptyNotice(World& world) {
  // Created in the world and not under the content, so scrolling the content does not move it.
  GameObject* notice = world.CreateObject("NoLevels");
  notice->SetLocalPosition(Ui(0, 0, BAR_Z));
  UiPanel* panel = AddPanel(world, notice, {}, 820, 320, UiPalette::PANEL, 48);
  panel->borderWidth = 6;
  panel->shadow = true;
  AddText(world, notice, Ui(0, 60), "No levels yet", 54, UiPalette::TEXT, 4);
  AddText(world, notice, Ui(0, -60), "Level records go in content/levels.", 34,
          UiPalette::TEXT_SOFT)
      ->maxWidth = 700;
}

}  // namespace

int CountLevelRecords() {
  int count = 0;
  // With an error code the file check returns false on failure where it would otherwise throw, so
  // an unreadable folder simply ends the count. Records 1, 2 and 4 give 2.
  std::error_code error;
  while (count < MAP_MAX_LEVELS &&
         std::filesystem::is_regular_file(LevelRecordPath(count + 1), error)) {
    ++count;
  }
  return count;
}

void RegisterMenuTemplates(TemplateRegistry& templates) {
  templates.Register(MAP_LEVEL_BUTTON, BuildLevelButton);
  templates.Register(MAP_NEXT_LEVEL, BuildNextLevelMark);
}

void BuildHomeScene(World& world) {
  const ScreenEdges edges = AddScreenFitting(world);
  AddKeyFocus(world, /*onlyInDialogs=*/false);
  AddBackdrop(world, Color::Rgb(0x1B2A5E), Color::Rgb(0x0C1230));
  AddDialogs(world);
  GameObject* controller = world.CreateObject("HomeController");
  controller->AddComponent<HomeController>()->donotDestroyOnLoad = SERVICES;
  controller->AddComponent<FirstSceneController>();

  GameObject* title = world.CreateObject("Title");
  AddObject(world, title, "Chain", Ui(0, 560))->AddComponent<ChainEmblem>();
  UiText* name = AddText(world, title, Ui(0, 300), "orbchain", 132, UiPalette::GOLD, 9);
  name->outlineColor = Color::Rgb(0x5A1E78);
  AddText(world, title, Ui(0, 165), "a marble-chain shooter", 40, UiPalette::TEXT_SOFT);

  GameObject* top = world.CreateObject("TopRow");
  top->SetLocalPosition(Ui(0, 860, BAR_Z));
  AddRubies(world, top, Ui(390, 0));
  HangFromEdge(*top, *edges.top);

  GameObject* menu = world.CreateObject("Menu");
  GameObject* play = AddButton(world, menu, "Play", Ui(0, -30), 560, 170, UiPalette::GREEN, {});
  play->AddComponent<ButtonGotoScene>()->sceneIndex = CUtils::MAP_SCENE;

  GameObject* options = AddObject(world, menu, "Options", Ui(0, -460));
  // Centred at -460 and 540 high, the panel ends at -730, 30 units above the Quit button's top at
  // -760. The last row's press area ends 20 units inside the panel, so another row needs a taller
  // panel and a new place for Quit.
  UiPanel* panel = AddPanel(world, options, {}, 860, 540, UiPalette::PANEL, 48);
  panel->borderWidth = 6;
  panel->shadow = true;
  AddText(world, options, Ui(0, 215), "OPTIONS", 38, UiPalette::TEXT_SOFT, 3);
  AddSwitchRow<ButtonMusicToggle>(world, options, "Music", "Music", 130);
  AddSwitchRow<ButtonSoundToggle>(world, options, "Sound", "Sound", 45);
  AddSwitchRow<ButtonSymbolsToggle>(world, options, "Symbols", "Colour symbols", -40);
  AddSwitchRow<ButtonShakeToggle>(world, options, "Shake", "Screen shake", -125);
  AddSwitchRow<ButtonFullScreenToggle>(world, options, "FullScreen", "Full screen", -210);

  GameObject* bottom = world.CreateObject("BottomRow");
  bottom->SetLocalPosition(Ui(0, -815));
  AddButton(world, bottom, "Quit", {}, 300, 110, UiPalette::GREY, [] {
    Sound::PlayButtonIfPresent();
    ShowQuitQuestion();
  });
  HangFromEdge(*bottom, *edges.bottom);
}

void BuildMapScene(World& world) {
  const ScreenEdges edges = AddScreenFitting(world);
  AddKeyFocus(world, /*onlyInDialogs=*/false);
  AddBackdrop(world, Color::Rgb(0x1F5A43), Color::Rgb(0x143A2C));
  AddDialogs(world);

  const int levels = CountLevelRecords();
  GameObject* content = world.CreateObject("Content");
  // With no levels the maximum keeps this at the first level's height; three levels give 260 + 2 *
  // 220 = 700.
  const float lastY = MAP_FIRST_LEVEL_Y + float(std::max(0, levels - 1)) * MAP_LEVEL_STEP;
  // The content is at least one design screen high, even with few levels. Three levels ask for 700
  // + 560 = 1260 units.
  content->AddComponent<UiRect>(1080, std::max(2 * DESIGN_HALF_HEIGHT, lastY + MAP_TOP_ROOM));
  content->SetLocalPosition(Ui(0, 0, CONTENT_Z));
  GameObject* buttons = AddObject(world, content, "LevelButtons", {});
  // Reads the height back from the UiRect, so it has to come after that component is added.
  AddScenery(world, content, content->GetComponent<UiRect>()->height);
  if (levels > 0) {
    auto* road = AddObject(world, content, "Road", Ui(0, 0, ROAD_Z))->AddComponent<MapRoad>();
    // The road starts at the content's bottom, below the first level, and runs on for up to one
    // step past the last. With three levels the points go from 0 to 900, the last multiple of 60
    // within 920.
    for (float y = 0; y <= lastY + MAP_LEVEL_STEP; y += MAP_ROAD_POINT_STEP) {
      road->points.push_back({RoadX(y), y});
    }
    // The sign follows the road's end but stays within 200 of the middle, so the centred text
    // keeps at least 340 units to either side of the 1080 wide content.
    const float signX = std::clamp(RoadX(lastY + MAP_LEVEL_STEP), -200.0f, 200.0f);
    AddText(world, content, Ui(signX, lastY + MAP_LEVEL_STEP + 90), "More levels soon", 36,
            UiPalette::TEXT, 4);
    for (int level = 1; level <= levels; ++level) {
      const float y = MAP_FIRST_LEVEL_Y + float(level - 1) * MAP_LEVEL_STEP;
      // If the template yields no object, that level is skipped and the others keep their places,
      // since each height comes from the level number.
      if (GameObject* button = world.Instantiate(MAP_LEVEL_BUTTON)) {
        button->name = "Level_" + std::to_string(level);
        button->SetParent(buttons, false);
        button->SetLocalPosition(Ui(RoadX(y), y));
      }
    }
  } else {
    AddEmptyNotice(world);
  }

  GameObject* controller = world.CreateObject("MapController");
  auto* map = controller->AddComponent<MapController>();
  map->donotDestroyOnLoad = SERVICES;
  // The controller gets the group that holds nothing but level buttons, in level order; road,
  // scenery and sign stay outside it, directly under the content.
  map->levelButtons.Reset(buttons);
  map->content.Reset(content);
  controller->AddComponent<ExitGame>();
  AddMapBar(world, *edges.top);
}
