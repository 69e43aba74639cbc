/*
 * Builds the dialogs, score bar, badge, toast and hints as object trees made in code from UiKit
 * pieces, with buttons bound to the methods of the component that owns them.
 * RegisterInterfaceTemplates files the builders under template names, so a tree is made only when
 * its name is instantiated. BuildPlayInterface then instantiates the parts a play scene starts
 * with and returns pointers to what the session needs. Parts find each other through object names,
 * animator state names and triggers, all plain strings that must match on both sides.
 */
#include "scenes/InterfaceTemplates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "chain/MonoUtils.h"
#include "engine/Animator.h"
#include "engine/Input.h"
#include "scenes/AdViews.h"
#include "scenes/InterfaceLooks.h"
#include "scenes/ShopTemplates.h"
#include "scenes/TeachingGuides.h"
#include "scenes/UiKit.h"
#include "session/BonusText.h"
#include "session/ButtonReplay.h"
#include "session/CProgress.h"
#include "session/CompleteDialog.h"
#include "session/Compliment.h"
#include "session/MainController.h"
#include "session/OnComplete.h"
#include "session/PauseDialog.h"
#include "session/RewardedButton.h"
#include "session/ScoreNumber.h"
#include "session/SpawnAndMoveObjects.h"
#include "session/VideoBack.h"
#include "shell/ButtonOpenDialog.h"
#include "shell/ButtonPause.h"
#include "shell/ButtonRate.h"
#include "shell/CurrencyBallance.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/Guide.h"
#include "shell/OkDialog.h"
#include "shell/QuitGameDialog.h"
#include "shell/ReplayShelf.h"
#include "shell/TimerText.h"
#include "shell/Toast.h"
#include "shell/UiGroup.h"
#include "shell/UiRect.h"
#include "shell/UiText.h"
#include "shell/UiToggle.h"

namespace {

// Interface depths: the score bar at 0, then the badge and the hints, the dim overlay, the
// dialogs (DIALOG_Z) and the toast (it may speak for an open dialog), each nearer the viewer.
// The toast is in front of the advertising too (-110), so a banner never hides what it says.
constexpr float BADGE_Z = -0.5f;
constexpr float OVERLAY_Z = -1;
constexpr float TOAST_Z = -115;
// Bonus labels and sparks start at a ball (z about 0) and draw over the score bar.
constexpr float FLYER_SORT = -0.3f;

constexpr float HUD_Y = 872;
// Heights in the design area: the toast just above the footer, the pause countdown under the
// score bar, and the boss hint under that.
constexpr float TOAST_Y = -720;
// The countdown's panel is 118 high, so it spans 646 to 764, under the score bar's lower edge at
// 872 - 75 = 797. The boss hint is 180 high and spans 450 to 630, which leaves both readable when
// they show together.
constexpr float PAUSE_COUNTDOWN_Y = 705;
constexpr float BOSS_HINT_Y = 540;
// The swap hint stands this far above the cannon's centre, interface units.
constexpr float SWAP_HINT_RISE = 200;
// The fill runs from -40 to 360. Its track is 10 wider on each side, so it ends at 370, clear of
// the replay button's left edge at 455 - 48 = 407.
constexpr float BAR_LEFT = -40, BAR_WIDTH = 400, BAR_Y = -12;
// The score's field: from beside the pause button to just short of the progress bar's track,
// room for seven digits at full size on any screen (longer numbers are drawn smaller).
constexpr float SCORE_LEFT = -380, SCORE_Y = -18, SCORE_HEIGHT = 64, SCORE_OUTLINE = 4;
// The 10 is the track's overhang to the left of BAR_LEFT and the 16 is a gap: -40 - 10 - 16 + 380
// = 314 units.
constexpr float SCORE_FIELD_WIDTH = BAR_LEFT - 10 - 16 - SCORE_LEFT;
// The replay button closes the bar's right end.
constexpr float REPLAY_X = 455;
// The stars on the progress bar fit within its height.
constexpr float STAR_RADIUS = 19;

// The controller is made on the first call and shared, read-only, by later badges. "Show" takes
// its length from ComplimentLook, so the state falls back to "Idle" just as the fade reaches zero.
// ComplimentLook tests for the name "Show", so a rename has to be made there too.
std::shared_ptr<const AnimatorController> BadgeAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle").AddState("Show", ComplimentLook::SHOW_SECONDS, "Idle");
    c->OnTrigger("Idle", "show", "Show");
    return c;
  }();
  return controller;
}

// Each trigger leads out of "Empty" and no transition leads back, so the result stays up for the
// life of the dialog. StarRevealLook turns these state names into a number of stars and lights
// none for a name it does not know.
std::shared_ptr<const AnimatorController> StarsAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Empty").AddState("One").AddState("Two").AddState("Three");
    c->OnTrigger("Empty", "one", "One")
        .OnTrigger("Empty", "two", "Two")
        .OnTrigger("Empty", "three", "Three");
    return c;
  }();
  return controller;
}

// The state ends in "Done" and not in "Idle", where the trigger starts from, so the score pulses
// once per dialog.
std::shared_ptr<const AnimatorController> ScoreAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle").AddState("Animate", 0.45f, "Done").AddState("Done");
    c->OnTrigger("Idle", "animate", "Animate");
    return c;
  }();
  return controller;
}

// Adds a caption with a switch to its right and returns the toggle, which the caller hands to its
// dialog. The half sizes make the area that takes presses 150 by 80 units around the switch; the
// caption lies outside it.
UiToggle* AddSwitchRow(World& world, GameObject* parent, const std::string& label, float y) {
  UiText* caption = AddText(world, parent, Ui(-250, y), label, 44, UiPalette::TEXT, 3);
  caption->align = TextAlign::Left;
  GameObject* row = AddObject(world, parent, "Switch_" + label, Ui(190, y));
  auto* target = row->AddComponent<PointerTarget>();
  target->interface = true;
  target->shape = PointerTarget::Shape::Box;
  target->halfSize = {75, 40, 0};
  auto* toggle = row->AddComponent<UiToggle>();
  row->AddComponent<UiSwitch>();
  return toggle;
}

// The handler names do not follow the labels: "Continue" calls OnNoClick and "Menu" calls
// OnYesClick. Check the binding here before changing either method in PauseDialog.
GameObject* BuildPauseDialog(World& world) {
  auto* dialog = AddDialogRoot<PauseDialog>(world, DIALOG_PAUSE);
  GameObject* root = dialog->gameObject();
  AddDialogFrame(world, root, 800, 1160, "Paused");
  AddButton(world, root, "Continue", Ui(0, 340), 560, 130, UiPalette::GREEN,
            Calls(dialog, &PauseDialog::OnNoClick));
  AddButton(world, root, "Replay", Ui(0, 175), 560, 130, UiPalette::ORANGE,
            Calls(dialog, &PauseDialog::OnReplayClick));
  AddButton(world, root, "Menu", Ui(0, 10), 560, 130, UiPalette::BLUE,
            Calls(dialog, &PauseDialog::OnYesClick));
  dialog->music.Reset(AddSwitchRow(world, root, "Music", -150));
  dialog->sound.Reset(AddSwitchRow(world, root, "Sound", -260));
  // The shop takes the pause's place; the rating goes to the store page.
  GameObject* shop = AddButton(world, root, "Shop", Ui(-145, -400), 270, 104, UiPalette::RUBY, {});
  shop->name = "Shop";
  // The button was made with an empty callback, so what a press does is left to this component.
  // The same holds for ButtonRate below.
  auto* opener = shop->AddComponent<ButtonOpenDialog>();
  opener->dialogType = DialogType::Shop;
  opener->dialogShow = DialogShow::REPLACE_CURRENT;
  GameObject* rate =
      AddButton(world, root, "Rate us", Ui(145, -400), 270, 104, UiPalette::GOLD, {});
  rate->name = "Rate";
  rate->AddComponent<ButtonRate>();
  AddButton(world, root, "X", Ui(360, 550), 96, 96, UiPalette::RED,
            Calls(dialog, &PauseDialog::OnCloseClick));
  return root;
}

// The second chance goes by the name DIALOG_PROMOTE_QUIT and sits in the PromoteQuit slot of
// PlayDialogTemplates, so that is the type to ask for when it should open.
GameObject* BuildSecondChanceDialog(World& world) {
  auto* dialog = AddDialogRoot<VideoBack>(world, DIALOG_PROMOTE_QUIT);
  GameObject* root = dialog->gameObject();
  AddDialogFrame(world, root, 820, 1100, "Second chance?");
  AddText(world, root, Ui(0, 330), "The balls reached the hole! Roll them back and play on?", 38,
          UiPalette::TEXT, 3)
      ->maxWidth = 680;
  AddObject(world, root, "Ruby", Ui(0, 165))->AddComponent<UiGem>()->radius = 72;
  UiText* balance = AddText(world, root, Ui(0, 45), "", 34, UiPalette::TEXT_SOFT);
  auto* follower = balance->gameObject()->AddComponent<CurrencyBallance>();
  follower->prefix = "You have ";
  follower->suffix = " rubies";
  dialog->balanceText.Reset(balance);
  // The video plays through this button's rewarded video, marked as the second chance's.
  GameObject* video = AddButton(world, root, "Watch a video", Ui(0, -95), 560, 130,
                                UiPalette::GREEN, Calls(dialog, &VideoBack::WatchVideo));
  video->name = "Video";
  // The press is already bound to VideoBack::WatchVideo. If this component played on a click as
  // well, one press would have two handlers starting a video.
  video->AddComponent<RewardedButton>()->playsOnClick = false;
  video->AddComponent<VideoReadyLook>();
  // The price here is only a label. What is taken is up to RubiesClick, so the two have to be
  // changed together.
  AddButton(world, root, "6 rubies", Ui(0, -250), 560, 130, UiPalette::RUBY,
            Calls(dialog, &VideoBack::RubiesClick));
  AddButton(world, root, "Give up", Ui(0, -405), 420, 110, UiPalette::GREY,
            Calls(dialog, &VideoBack::DongOver));
  return root;
}

GameObject* BuildCompleteDialog(World& world) {
  auto* dialog = AddDialogRoot<CompleteDialog>(world, DIALOG_COMPLETE);
  GameObject* root = dialog->gameObject();
  // Moves the dialog up by 40. The depth is given again because setting the position replaces all
  // three coordinates.
  root->SetLocalPosition(Ui(0, 40, DIALOG_Z));
  AddDialogFrame(world, root, 880, 1000, "");
  // Both titles stand in the same place, which is why the frame's own title is empty. Neither is
  // hidden here; the dialog holds both objects and has to choose between them.
  dialog->complete.Reset(
      AddText(world, root, Ui(0, 504), "Level complete!", 50, UiPalette::TEXT, 5)->gameObject());
  dialog->fail.Reset(
      AddText(world, root, Ui(0, 504), "Level failed", 50, UiPalette::TEXT, 5)->gameObject());

  GameObject* stars = AddObject(world, root, "Stars", Ui(0, 0));
  dialog->starsAnim.Reset(stars->AddComponent<Animator>(StarsAnimation()));
  auto* reveal = stars->AddComponent<StarRevealLook>();
  // The look watches the same animator the dialog holds, so a trigger the dialog sets there is
  // what starts the reveal.
  reveal->anim = dialog->starsAnim;
  // The order of this list is the order of lighting: left, middle, right. With two stars earned,
  // the left and the middle one light up.
  const struct { float x, y, radius; } places[] = {{-235, 260, 92}, {0, 300, 120}, {235, 260, 92}};
  for (const auto& place : places) {
    auto* star = AddObject(world, stars, "Star", Ui(place.x, place.y))->AddComponent<UiStar>();
    star->radius = place.radius;
    star->lit = false;
    reveal->stars.emplace_back(star);
  }

  AddText(world, root, Ui(0, 105), "SCORE", 36, UiPalette::TEXT_SOFT);
  UiText* score = AddText(world, root, Ui(0, 0), "0", 96, UiPalette::TEXT, 6);
  dialog->scoreText.Reset(score);
  dialog->scoreAnim.Reset(score->gameObject()->AddComponent<Animator>(ScoreAnimation()));
  // Follows the animator just added to the score. The state name below must stay the one
  // ScoreAnimation uses.
  auto* pulse = score->gameObject()->AddComponent<StatePulse>();
  pulse->anim = dialog->scoreAnim;
  pulse->state = "Animate";

  // The three buttons are made on top of each other at the row's origin. The dialog gets the row
  // and the spacing, since their places depend on it and not on this function. Map and Next are
  // also handed over one by one, so the dialog can treat them separately.
  GameObject* row = AddObject(world, root, "Buttons", Ui(0, -300));
  dialog->buttonRow.Reset(row);
  dialog->buttonSpacing = 2.8f;
  AddButton(world, row, "Replay", {}, 250, 120, UiPalette::ORANGE,
            Calls(dialog, &CompleteDialog::OnReplayClick));
  dialog->mapButton.Reset(AddButton(world, row, "Map", {}, 250, 120, UiPalette::BLUE,
                                    Calls(dialog, &CompleteDialog::OnMapClick)));
  dialog->nextButton.Reset(AddButton(world, row, "Next", {}, 250, 120, UiPalette::GREEN,
                                     Calls(dialog, &CompleteDialog::OnNextClick)));

  // Kept once: the button goes when the replay is in the data folder.
  if (ReplayShelf::save) {
    // The callback needs the button, but the button does not exist until AddButton has been given
    // the callback. Both therefore share this holder, which is filled after the button is made;
    // until then it is empty and the callback's null check covers that.
    auto self = std::make_shared<Ref<GameObject>>();
    GameObject* keep =
        AddButton(world, root, "Save replay", Ui(0, -410), 300, 70, UiPalette::GREY, [self] {
          // The hook was set when the dialog was built, but it is tested again at the press,
          // because calling an empty std::function throws. A missing hook then counts as a failed
          // save.
          const std::optional<std::string> file =
              ReplayShelf::save ? ReplayShelf::save() : std::nullopt;
          if (Toast* toast = Toast::instance.Get()) {
            toast->ShowMessage(file ? "Replay saved" : "The replay could not be saved", 2);
          }
          // After a failed save the button stays, so the player can try again.
          if (GameObject* button = self->Get(); button && file) {
            button->SetActive(false);
          }
        });
    keep->name = "Save_replay";
    self->Reset(keep);
  }
  return root;
}

// Shared body of the dialogs that show a title and a message. D must have `title` and `message`
// references; both texts start empty, to be filled by the caller or by whoever opens the dialog.
// The message wraps at 680, which leaves 70 units on each side of the 820 wide frame.
template <class D>
D* AddMessageDialog(World& world, const char* name, float height) {
  auto* dialog = AddDialogRoot<D>(world, name);
  GameObject* root = dialog->gameObject();
  const DialogFrame frame = AddDialogFrame(world, root, 820, height, "");
  dialog->title.Reset(frame.title);
  UiText* message = AddText(world, root, Ui(0, 50), "", 38, UiPalette::TEXT);
  message->maxWidth = 680;
  dialog->message.Reset(message);
  return dialog;
}

// Adds the two answer buttons to a message dialog. QuitGameDialog is built through the same path
// as YesNoDialog, so a change of layout here reaches both.
template <class D>
D* AddYesNoDialog(World& world, const char* name) {
  auto* dialog = AddMessageDialog<D>(world, name, 620);
  AddYesNoButtons(world, *dialog);
  return dialog;
}

GameObject* BuildYesNoDialog(World& world) {
  return AddYesNoDialog<YesNoDialog>(world, DIALOG_YES_NO)->gameObject();
}

GameObject* BuildQuitGameDialog(World& world) {
  auto* dialog = AddYesNoDialog<QuitGameDialog>(world, DIALOG_QUIT_GAME);
  // The question never varies, so its texts are set here. This works because AddMessageDialog has
  // already filled both references.
  dialog->title->text = "Quit";
  dialog->message->text = "Do you want to quit the game?";
  return dialog->gameObject();
}

GameObject* BuildOkDialog(World& world) {
  auto* dialog = AddMessageDialog<OkDialog>(world, DIALOG_OK, 560);
  AddButton(world, dialog->gameObject(), "OK", Ui(0, -150), 320, 120, UiPalette::GREEN,
            Calls(dialog, &OkDialog::OnOkClick))
      ->name = "OK";
  return dialog->gameObject();
}

// Makes the root that runs a scene's dialogs. `templates` is moved into the controller and is
// indexed by DialogType, as the two lists further down build it.
GameObject* BuildDialogManager(World& world, const char* name, std::vector<std::string> templates) {
  GameObject* root = world.CreateObject(name);
  root->AddComponent<DialogController>()->baseDialogs = std::move(templates);
  GameObject* dim = AddObject(world, root, "Overlay", Ui(0, 0, OVERLAY_Z));
  auto* shade = dim->AddComponent<UiPanel>();
  // Far larger than the design area, so the dimming reaches the edges on screens of other shapes.
  // The press blocker below uses half of each size, 2000 and 3000, and has to change along with
  // it.
  shade->width = 4000;
  shade->height = 6000;
  shade->radius = 0;
  shade->color = Color(0.02f, 0.03f, 0.08f, 0.62f);
  // Swallows presses, so nothing behind an open dialog reacts.
  auto* blocker = dim->AddComponent<PointerTarget>();
  blocker->interface = true;
  blocker->shape = PointerTarget::Shape::Box;
  blocker->halfSize = {2000, 3000, 0};
  // Starts hidden. DialogOverlay goes on the root, which stays active, and holds the overlay by
  // reference to switch it.
  dim->SetActive(false);
  root->AddComponent<DialogOverlay>()->overlay.Reset(dim);
  return root;
}

// Shows the level being played beside the progress bar.
class LevelCaption : public Behaviour {
 public:
  // Reads the level afresh each time, so nothing has to announce a change. The caption stays as it
  // was made, empty, until there is a session with a level above zero.
  void LateUpdate() override {
    const MainController* session = MainController::instance.Get();
    auto* text = gameObject()->GetComponent<UiText>();
    if (session && text && session->level > 0) {
      text->text = "Level " + std::to_string(session->level);
    }
  }
};

// Builds the bar across the top with its pause button, score, level caption, progress track and
// replay button. Places are relative to the bar's centre, so HUD_Y alone moves the whole bar.
GameObject* BuildScoreBar(World& world) {
  GameObject* root = world.CreateObject(HUD_SCORE);
  root->SetLocalPosition(Ui(0, HUD_Y));
  UiPanel* back = AddPanel(world, root, {}, 1060, 150, UiPalette::PANEL, 40);
  back->borderWidth = 5;
  back->color.a = 0.94f;
  // A press on the bar is meant for the bar, not for the cannon.
  auto* cover = back->gameObject()->AddComponent<PointerTarget>();
  cover->interface = true;
  cover->shape = PointerTarget::Shape::Box;
  // Half of the panel's 1060 by 150; resize both together.
  cover->halfSize = {530, 75, 0};

  GameObject* pause = AddButton(world, root, "", Ui(-455, 2), 96, 96, UiPalette::BLUE, {});
  pause->name = "Button_Pause";
  pause->AddComponent<ButtonPause>();
  // The button has no label. These two strips, with a gap of 14 between them, are its pause sign.
  AddPanel(world, pause, Ui(-15, 6), 16, 50, UiPalette::TEXT, 5);
  AddPanel(world, pause, Ui(15, 6), 16, 50, UiPalette::TEXT, 5);

  GameObject* replay = AddButton(world, root, "", Ui(REPLAY_X, 2), 96, 96, UiPalette::ORANGE, {});
  replay->name = "Replay";
  replay->AddComponent<ButtonReplay>();
  AddObject(world, replay, "Arrow", Ui(0, 6))->AddComponent<UiReplayArrow>();

  AddText(world, root, Ui(SCORE_LEFT, 38), "SCORE", 26, UiPalette::TEXT_SOFT)->align =
      TextAlign::Left;
  // The field's origin is its centre: -380 + 157 = -223. The number is aligned left and starts at
  // 4 - 157 = -153 from there, which is 4 units in from the field's left edge.
  GameObject* field =
      AddObject(world, root, SCORE_FIELD, Ui(SCORE_LEFT + SCORE_FIELD_WIDTH / 2, SCORE_Y));
  field->AddComponent<UiRect>(SCORE_FIELD_WIDTH, SCORE_HEIGHT);
  // The outline's rim stays inside the field too.
  UiText* number = AddText(world, field, Ui(SCORE_OUTLINE - SCORE_FIELD_WIDTH / 2, 0), "0", 50,
                           UiPalette::TEXT, SCORE_OUTLINE);
  number->align = TextAlign::Left;
  number->fitWidth = SCORE_FIELD_WIDTH;
  auto* score = number->gameObject()->AddComponent<ScoreNumber>();
  // An empty object that marks where the points fly to. BuildPlayInterface finds it by this name
  // and passes it to MonoUtils.
  AddObject(world, root, "ScoreTarget", Ui(-300, SCORE_Y));

  UiText* level = AddText(world, root, Ui(BAR_LEFT, 38), "", 26, UiPalette::TEXT_SOFT);
  level->align = TextAlign::Left;
  level->gameObject()->AddComponent<LevelCaption>();

  UiPanel* track = AddPanel(world, root, Ui(BAR_LEFT + BAR_WIDTH * 0.5f, BAR_Y), BAR_WIDTH + 20, 42,
                            UiPalette::PANEL_DARK, 21);
  track->borderWidth = 4;
  track->borderColor = UiPalette::OUTLINE;
  GameObject* fill = AddObject(world, root, "Fill", Ui(BAR_LEFT, BAR_Y));
  fill->AddComponent<UiRect>(BAR_WIDTH, 28);
  fill->AddComponent<UiFill>();
  auto* progress = fill->AddComponent<CProgress>();
  // The score was made before the progress bar, so the link between them can only be set here.
  score->progress.Reset(progress);
  // The thresholds are read right after the component is made, so CProgress must have them from
  // construction on. They are fractions of the bar's width: 0.5 puts a star at 200 units along it,
  // and 1 would give 400 but is held at 400 - 19 = 381.
  for (const float threshold : progress->targetsPercent) {
    // Inside the bar, the last one too: a star never hangs over the bar's ends.
    const float x = std::clamp(threshold * BAR_WIDTH, STAR_RADIUS, BAR_WIDTH - STAR_RADIUS);
    const Vec3 at = Ui(BAR_LEFT + x, BAR_Y);
    // Each threshold gets two stars in one place. This smaller unlit one stays visible as a
    // socket; the larger one starts hidden and is what CProgress receives, in the same order as
    // the thresholds. PopIn gives that star its entrance.
    auto* slot = AddObject(world, root, "StarSlot", at)->AddComponent<UiStar>();
    slot->radius = STAR_RADIUS - 3;
    slot->lit = false;
    GameObject* star = AddObject(world, root, "Star", at);
    star->AddComponent<UiStar>()->radius = STAR_RADIUS;
    star->AddComponent<PopIn>();
    star->SetActive(false);
    progress->stars.emplace_back(star);
  }
  return root;
}

GameObject* BuildComplimentBadge(World& world) {
  GameObject* root = world.CreateObject(HUD_COMPLIMENT);
  // ComplimentLook takes the position it finds in Awake as its usual place, so this has to be set
  // while the badge is being built.
  root->SetLocalPosition(Ui(0, 260, BADGE_Z));
  root->AddComponent<UiGroup>();
  root->AddComponent<Animator>(BadgeAnimation());
  auto* compliment = root->AddComponent<Compliment>();
  // These entries are words, despite the field's name. Compliment gets the list and the text
  // object to write on, and ComplimentLook does the animation.
  compliment->sprites = {"Three hit!", "Four hit!",  "Good job!", "Great!",
                         "Well done!", "Excellent!", "Awesome!"};
  root->AddComponent<ComplimentLook>();
  AddObject(world, root, "Rays", {})->AddComponent<UiSunburst>();
  UiText* word = AddText(world, root, {}, "", 100, UiPalette::GOLD, 9);
  word->outlineColor = Color::Rgb(0x5A1E78);
  // Twice the half width, turned into interface units, is the width of the box that ClearSpot
  // tests. A long word is thus kept to the space that was checked for it.
  word->fitWidth = 2 * ComplimentLook::HALF_WIDTH * UI_UNITS_PER_WORLD_UNIT;
  compliment->sRenderer.Reset(word);
  return root;
}

// A label with its shadow: the dark copy lies 4 units to the right and 4 down. Both texts start
// empty and have to be given the same words. DriftUp keeps its default speed and lifts the pair by
// 0.6 world units per second.
GameObject* BuildBonusText(World& world) {
  GameObject* root = world.CreateObject(BONUS_TEXT);
  root->AddComponent<BonusText>()->animationLength = 1;
  root->AddComponent<DriftUp>();
  UiText* shadow = AddText(world, root, Ui(4, -4), "", 44, Color(0.05f, 0.02f, 0.1f, 1));
  UiText* main = AddText(world, root, {}, "", 44, Color::Rgb(0xFFF3B0), 4);
  shadow->sortOffset = main->sortOffset = FLYER_SORT;
  return root;
}

// One glowing dot. BuildPlayInterface names this template to SpawnAndMoveObjects, which makes the
// sparks and moves them.
GameObject* BuildScoreSpark(World& world) {
  GameObject* root = world.CreateObject(SCORE_SPARK);
  auto* glow = root->AddComponent<UiDisc>();
  glow->radius = 11;
  glow->halo = 2.6f;
  glow->color = Color::Rgb(0xFFE27A);
  glow->sortOffset = FLYER_SORT;
  root->AddComponent<OnComplete>();
  return root;
}

// Toast, its opacity group and ToastLook share the root, because ToastLook looks for the other two
// on its own object.
GameObject* BuildToast(World& world) {
  GameObject* root = world.CreateObject(TOAST);
  root->SetLocalPosition(Ui(0, TOAST_Y, TOAST_Z));
  root->AddComponent<UiGroup>();
  root->AddComponent<Toast>();
  auto* background = AddObject(world, root, "Background", {})->AddComponent<ToastBackground>();
  // The radius is half the height, which makes the ends round. No width is set, since
  // ToastBackground measures the message each time it draws.
  background->height = 84;
  background->radius = 42;
  background->color = UiPalette::PANEL_DARK.WithAlpha(0.94f);
  background->borderWidth = 4;
  background->borderColor = UiPalette::GOLD;
  background->shadow = true;
  UiText* message = AddText(world, root, {}, "", 34, UiPalette::TEXT, 3);
  message->outlineColor = UiPalette::OUTLINE;
  background->message.Reset(message);
  root->AddComponent<ToastLook>()->message.Reset(message);
  // The toast shows its parts only while a message is up.
  for (GameObject* part : root->Children()) {
    part->SetActive(false);
  }
  return root;
}

// A hint: the Guide on an always active root (so the scene's GuideController finds it) and its
// content, hidden until shown, on a bordered panel.
Guide* AddGuide(World& world, const char* name, Guide::Type type, float width, float height) {
  GameObject* root = world.CreateObject(name);
  auto* guide = root->AddComponent<Guide>();
  guide->type = type;
  // The panel, the text and a lesson's arrow all hang from this object, so switching it shows or
  // hides the whole hint.
  GameObject* content = AddObject(world, root, "Content", Ui(0, 0, BADGE_Z));
  content->AddComponent<PopIn>();
  UiPanel* panel = AddPanel(world, content, {}, width, height, UiPalette::PANEL, 36);
  panel->borderWidth = 5;
  panel->borderColor = UiPalette::GOLD;
  panel->shadow = true;
  UiText* text = AddText(world, content, {}, "", 38, UiPalette::TEXT, 3);
  // Leaves a margin of 40 on each side: a hint 640 wide wraps its text at 560.
  text->maxWidth = width - 80;
  root->AddComponent<GuideLook>()->text.Reset(text);
  guide->content.Reset(content);
  content->SetActive(false);
  return guide;
}

// No message is set here, so the text has to come from whoever shows the hint. It hides by itself
// after BOSS_HINT_SECONDS.
GameObject* BuildBeatBossGuide(World& world) {
  Guide* guide = AddGuide(world, GUIDE_BEAT_BOSS, Guide::Type::BeatBoss2, 860, 180);
  guide->autoHideAfterTime = BOSS_HINT_SECONDS;
  guide->gameObject()->SetLocalPosition(Ui(0, BOSS_HINT_Y));
  return guide->gameObject();
}

GameObject* BuildSwitchBallsGuide(World& world) {
  Guide* guide = AddGuide(world, GUIDE_SWITCH_BALLS, Guide::Type::SwitchBalls, 640, 150);
  guide->SetMessage(SWAP_HINT);
  // FollowCannon sets x and y whenever there is a cannon, so the hint is given no place of its
  // own, only the offset.
  guide->gameObject()->AddComponent<FollowCannon>()->offset = Ui(0, SWAP_HINT_RISE);
  return guide->gameObject();
}

// A lesson's hint with an arrow toward what it is about; the tutor places and shows it.
GameObject* BuildLessonGuide(World& world, const char* name, Guide::Type type, const char* message,
                             bool arrowDown, float width = 640, float height = 130) {
  Guide* guide = AddGuide(world, name, type, width, height);
  guide->SetMessage(message);
  GameObject* content = guide->content.Get();
  // At the default height of 130 the panel's edge lies 65 from the centre, so the arrow's centre
  // is 5 beyond it. The 70 does not follow `height`; a taller panel covers more of the arrow's
  // place.
  GameObject* arrow = AddObject(world, content, "Arrow", Ui(0, arrowDown ? -70 : 70));
  arrow->AddComponent<GuideArrow>()->down = arrowDown;
  return guide->gameObject();
}

// The countdown and its timer sit on the root and only the content is hidden. PauseCountdown
// switches that content, so it could not bring it back if it lived inside it.
GameObject* BuildPauseCountdown(World& world) {
  GameObject* root = world.CreateObject(HUD_PAUSE_COUNTDOWN);
  root->SetLocalPosition(Ui(0, PAUSE_COUNTDOWN_Y, BADGE_Z));
  auto* countdown = root->AddComponent<PauseCountdown>();
  countdown->timer.Reset(root->AddComponent<TimerText>());
  GameObject* content = AddObject(world, root, "Content", {});
  content->AddComponent<PopIn>();
  UiPanel* pill = AddPanel(world, content, {}, 300, 118, UiPalette::PANEL_DARK, 40);
  pill->borderWidth = 4;
  pill->borderColor = UiPalette::TEXT_SOFT;
  AddText(world, content, Ui(0, 28), "CHAINS HELD", 22, UiPalette::TEXT_SOFT);
  countdown->text.Reset(AddText(world, content, Ui(0, -16), "", 46, UiPalette::TEXT, 4));
  countdown->content.Reset(content);
  content->SetActive(false);
  return root;
}

}  // namespace

// One slot for each DialogType, holding the name of the template to build. Slots not set here stay
// empty: a play scene names no QuitGame dialog. A new dialog type needs its slot here or in the
// menu's list, besides its registration.
std::vector<std::string> PlayDialogTemplates() {
  std::vector<std::string> names(DIALOG_TYPE_COUNT);
  names[std::size_t(DialogType::Pause)] = DIALOG_PAUSE;
  names[std::size_t(DialogType::YesNo)] = DIALOG_YES_NO;
  names[std::size_t(DialogType::Ok)] = DIALOG_OK;
  names[std::size_t(DialogType::Shop)] = DIALOG_SHOP;
  names[std::size_t(DialogType::PromoteQuit)] = DIALOG_PROMOTE_QUIT;
  names[std::size_t(DialogType::Complete)] = DIALOG_COMPLETE;
  names[std::size_t(DialogType::Rate)] = DIALOG_RATE;
  return names;
}

// The menu's counterpart, in the same layout. It adds QuitGame and leaves out Pause, PromoteQuit
// and Complete, which belong to a level in play.
std::vector<std::string> MenuDialogTemplates() {
  std::vector<std::string> names(DIALOG_TYPE_COUNT);
  names[std::size_t(DialogType::QuitGame)] = DIALOG_QUIT_GAME;
  names[std::size_t(DialogType::YesNo)] = DIALOG_YES_NO;
  names[std::size_t(DialogType::Ok)] = DIALOG_OK;
  names[std::size_t(DialogType::Shop)] = DIALOG_SHOP;
  names[std::size_t(DialogType::Rate)] = DIALOG_RATE;
  return names;
}

void RegisterInterfaceTemplates(TemplateRegistry& templates) {
  templates.Register(DIALOG_PAUSE, BuildPauseDialog);
  templates.Register(DIALOG_PROMOTE_QUIT, BuildSecondChanceDialog);
  templates.Register(DIALOG_COMPLETE, BuildCompleteDialog);
  templates.Register(DIALOG_YES_NO, BuildYesNoDialog);
  templates.Register(DIALOG_OK, BuildOkDialog);
  templates.Register(DIALOG_QUIT_GAME, BuildQuitGameDialog);
  RegisterShopTemplates(templates);
  // The builder needs a name and a list besides the world, so a lambda supplies them. The list is
  // made anew whenever the manager is built.
  templates.Register(PLAY_DIALOG_MANAGER, [](World& world) {
    return BuildDialogManager(world, PLAY_DIALOG_MANAGER, PlayDialogTemplates());
  });
  templates.Register(MENU_DIALOG_MANAGER, [](World& world) {
    return BuildDialogManager(world, MENU_DIALOG_MANAGER, MenuDialogTemplates());
  });
  templates.Register(HUD_SCORE, BuildScoreBar);
  templates.Register(HUD_COMPLIMENT, BuildComplimentBadge);
  templates.Register(BONUS_TEXT, BuildBonusText);
  templates.Register(SCORE_SPARK, BuildScoreSpark);
  templates.Register(TOAST, BuildToast);
  templates.Register(GUIDE_BEAT_BOSS, BuildBeatBossGuide);
  templates.Register(GUIDE_SWITCH_BALLS, BuildSwitchBallsGuide);
  templates.Register(GUIDE_CLICK_TO_SHOOT, [](World& w) {
    return BuildLessonGuide(w, GUIDE_CLICK_TO_SHOOT, Guide::Type::ClickToShoot, "Click to shoot",
                            true);
  });
  templates.Register(GUIDE_MATCH_THREE, [](World& w) {
    return BuildLessonGuide(w, GUIDE_MATCH_THREE, Guide::Type::MatchThree,
                            "Match three of a colour", true);
  });
  templates.Register(GUIDE_USE_BOOSTERS, [](World& w) {
    return BuildLessonGuide(w, GUIDE_USE_BOOSTERS, Guide::Type::UseBoosters,
                            "Boosters help when the chain gets close", true);
  });
  for (const KindGuide& kind : KIND_GUIDES) {
    // `kind` is copied into the lambda, which runs long after this loop has ended. Its name serves
    // both as the registry key and as the name of the built object.
    templates.Register(kind.name, [kind](World& w) {
      return BuildLessonGuide(w, kind.name, kind.type, kind.message, true, KIND_GUIDE_WIDTH,
                              KIND_GUIDE_HEIGHT);
    });
  }
  templates.Register(HUD_PAUSE_COUNTDOWN, BuildPauseCountdown);
}

// Instantiates the dialog manager, the score bar and the badge, then sets up the sparks on
// `controller`. A template that yields no object is skipped, and its members keep the values
// PlayInterface starts with, so callers should check the pointers they use. The templates must
// have been registered first.
PlayInterface BuildPlayInterface(World& world, GameObject& controller) {
  PlayInterface made;
  if (GameObject* manager = world.Instantiate(PLAY_DIALOG_MANAGER)) {
    made.dialogs = manager->GetComponent<DialogController>();
  }
  if (GameObject* bar = world.Instantiate(HUD_SCORE)) {
    made.scoreBar = bar;
    made.score = bar->GetComponentInChildren<ScoreNumber>();
    made.progress = bar->GetComponentInChildren<CProgress>();
    made.scoreTarget = bar->Find("ScoreTarget");
  }
  if (GameObject* badge = world.Instantiate(HUD_COMPLIMENT)) {
    made.compliment = badge->GetComponent<Compliment>();
  }
  auto* sparks = controller.AddComponent<SpawnAndMoveObjects>();
  sparks->objectTemplate = SCORE_SPARK;
  sparks->quality = 5;
  sparks->gapTime = 0.06f;
  // As fast as the points travel, so the last spark lands as the counter goes up.
  sparks->tweenArgs.speed = 7;
  // Looked up rather than taken from MonoUtils::instance: while a scene is being built its
  // components have not woken yet, so the instance is not set.
  if (MonoUtils* utils = world.FindObjectOfType<MonoUtils>()) {
    // Needs the score bar made above, since the target is one of its children. Without the bar
    // there is no target to pass on.
    utils->scoreMoveTarget.Reset(made.scoreTarget);
    utils->bonusText = BONUS_TEXT;
  }
  return made;
}
