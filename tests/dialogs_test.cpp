/*
 * Drives dialogs through a stepped world and checks the manager's list, its current dialog, the
 * overlay, the banner counts and the opened and closed notifications. The first fixture copies
 * bare templates with a tiny animation, so the show modes can be tested alone; the second builds
 * the real play interface and follows the pause, second chance and yes/no dialogs into the game
 * state. Showing and closing take effect over several frames, so the tests step the world between
 * a call and its later results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/GameState.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"
#include "session/MainController.h"
#include "session/PauseDialog.h"
#include "session/VideoBack.h"
#include "shell/AdsLink.h"
#include "shell/ControlNames.h"
#include "shell/CurrencyController.h"
#include "shell/Dialog.h"
#include "shell/DialogController.h"
#include "shell/DialogOverlay.h"
#include "shell/Music.h"
#include "shell/PlainFlags.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "shell/UiText.h"
#include "shell/UiToggle.h"
#include "shell/YesNoDialog.h"
#include "support/CountingAds.h"

namespace {

// Used both as the length of the Hide state and as the dialog's hidingAnimation, so the clip and
// the dialog's own closing time agree.
constexpr float HIDE_SECONDS = 0.25f;

// Idle goes to Show for 0.2 s and back, or to Hide for 0.25 s and then Gone, which has no way out.
// Both triggers are wired from Idle alone, so a dialog in the middle of a clip has no transition
// for them.
std::shared_ptr<const AnimatorController> TestDialogAnimation() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle").AddState("Show", 0.2f, "Idle").AddState("Hide", HIDE_SECONDS, "Gone");
  c->AddState("Gone");
  c->OnTrigger("Idle", "show", "Show").OnTrigger("Idle", "hide", "Hide");
  return c;
}

// A bare dialog template: the authored animation contract and a hiding clip.
template <class D>
GameObject* BuildTestDialog(World& world) {
  GameObject* root = world.CreateObject("TestDialog");
  root->AddComponent<Animator>(TestDialogAnimation());
  root->AddComponent<D>()->hidingAnimation = HIDE_SECONDS;
  return root;
}

// A scene with a dialog manager (every kind copies the bare template, yes/no the yes/no one),
// its overlay and counting advertising.
class DialogScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto templates = std::make_shared<TemplateRegistry>();
    templates->Register("TestDialog", BuildTestDialog<Dialog>);
    templates->Register("TestYesNo", BuildTestDialog<YesNoDialog>);
    world.SetTemplates(templates);
    GameObject* root = world.CreateObject("Dialogs");
    manager = root->AddComponent<DialogController>();
    // The list is indexed by DialogType and holds template names; yes/no then gets its own entry
    // because its tests need a YesNoDialog component.
    manager->baseDialogs.assign(DIALOG_TYPE_COUNT, "TestDialog");
    manager->baseDialogs[std::size_t(DialogType::YesNo)] = "TestYesNo";
    overlayImage = world.CreateObject("Overlay", root);
    overlayImage->SetActive(false);
    root->AddComponent<DialogOverlay>()->overlay.Reset(overlayImage);
    openedCount = manager->onDialogsOpened.Subscribe([this] { ++opened; });
    closedCount = manager->onDialogsClosed.Subscribe([this] { ++closed; });
    world.Step();
  }

  void Steps(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose a step.
    for (int i = 0; i < int(seconds * World::FRAMES_PER_SECOND + 0.5f); ++i) {
      world.Step();
    }
  }

  // The dialog of that kind, shown with the mode and settled into its idle state.
  Dialog* ShowSettled(DialogType type, DialogShow option) {
    Dialog* dialog = manager->GetDialog(type);
    manager->ShowDialog(dialog, option);
    // Longer than the 0.2 s Show clip, so the animator is back in Idle and can take the hide
    // trigger.
    Steps(0.5f);
    return dialog;
  }

  World world;
  // Must stay below world: members are initialised in declaration order, and AddTo needs a
  // finished world.
  CountingAds& ads = CountingAds::AddTo(world);
  DialogController* manager = nullptr;
  GameObject* overlayImage = nullptr;
  int opened = 0, closed = 0;
  Subscription openedCount, closedCount;
};

// Asking for the same kind twice gives two separate copies. Replacing closes the first but leaves
// its entry in the list, so the size goes 1, 2, then back to 1 when the second closes, with a dead
// entry left over.
TEST_F(DialogScene, PausingTwiceClosesTheFirstButKeepsItsEntry) {
  Dialog* first = ShowSettled(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager->dialogs.size(), 1u);
  EXPECT_TRUE(first->IsShowing());
  EXPECT_TRUE(overlayImage->ActiveSelf());

  Dialog* second = manager->GetDialog(DialogType::Pause);
  manager->ShowDialog(second, DialogShow::REPLACE_CURRENT);
  EXPECT_FALSE(first->IsShowing());
  EXPECT_EQ(manager->current.Get(), second);
  EXPECT_EQ(manager->dialogs.size(), 2u);
  world.Step();
  EXPECT_TRUE(first->anim->IsInState("Hide"));  // closing with its animation

  // The raw pointer says nothing about lifetime; the Ref turns false once the dialog is destroyed.
  Ref<Dialog> firstRef(first);
  Steps(HIDE_SECONDS + 0.1f);
  EXPECT_FALSE(firstRef);
  // The replaced dialog was not current when it finished closing, so nothing was popped.
  EXPECT_EQ(manager->dialogs.size(), 2u);
  EXPECT_EQ(manager->current.Get(), second);
  EXPECT_EQ(closed, 0);

  // Closing the second re-shows the stale entry: only the banner and the opened notification.
  const int openedBefore = opened, bannersBefore = ads.bannersShown;
  second->Close();
  Steps(HIDE_SECONDS + 0.1f);
  EXPECT_EQ(manager->dialogs.size(), 1u);
  EXPECT_FALSE(manager->IsDialogShowing());
  // Closed is not raised because the list still holds the stale entry, although no dialog is
  // showing.
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(opened, openedBefore + 1);
  EXPECT_EQ(ads.bannersShown, bannersBefore + 1);
  // The overlay still goes off: no dialog is current any more.
  EXPECT_FALSE(overlayImage->ActiveSelf());
}

TEST_F(DialogScene, DontShowIfOthersShowingDestroysTheCopySilently) {
  ShowSettled(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  const int openedBefore = opened, bannersBefore = ads.bannersShown;
  Dialog* refused = manager->GetDialog(DialogType::Settings);
  Ref<Dialog> refusedRef(refused);
  // The copy already exists when the mode refuses it, so the manager has to destroy it, without
  // touching the list, the banner or the opened count.
  manager->ShowDialog(refused, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
  world.Step();
  EXPECT_FALSE(refusedRef);
  EXPECT_EQ(opened, openedBefore);
  EXPECT_EQ(ads.bannersShown, bannersBefore);
  EXPECT_EQ(manager->dialogs.size(), 1u);
  EXPECT_TRUE(manager->IsDialogShowing(DialogType::Pause));

  // The integer form uses the same mode.
  manager->ShowDialog(int(DialogType::Ok));
  EXPECT_TRUE(manager->IsDialogShowing(DialogType::Pause));
}

TEST_F(DialogScene, ClosingTheOnlyDialogRaisesClosedOnceAndHidesTheOverlay) {
  Dialog* only = ShowSettled(DialogType::Ok, DialogShow::OVER_CURRENT);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(overlayImage->ActiveSelf());
  EXPECT_TRUE(DialogController::IsAnyDialogShowing());
  manager->CloseDialog(DialogType::Pause);  // another kind: ignored
  EXPECT_TRUE(only->IsShowing());
  manager->CloseCurrentDialog();
  only->Close();  // a second close of a closing dialog does nothing
  // The banner goes at the moment of closing, before any step, and once for the two close calls.
  EXPECT_EQ(ads.bannersHidden, 1);
  // Lets the hiding clip run out; the closed count, the empty list and the overlay are checked
  // after that.
  Steps(1);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(manager->dialogs.empty());
  EXPECT_FALSE(overlayImage->ActiveSelf());
  EXPECT_FALSE(DialogController::IsAnyDialogShowing());
}

TEST_F(DialogScene, BackKeyClosesEveryKindButTheLevelComplete) {
  for (const DialogType type : {DialogType::Pause, DialogType::PromoteQuit, DialogType::Ok}) {
    Dialog* dialog = ShowSettled(type, DialogShow::REPLACE_CURRENT);
    world.input.BackKey();
    world.Step();
    EXPECT_FALSE(dialog->IsShowing()) << int(type);
    // Clears the closing dialog away before the next kind is shown.
    Steps(1);
  }
  Dialog* complete = ShowSettled(DialogType::Complete, DialogShow::REPLACE_CURRENT);
  world.input.BackKey();
  // A whole second, well past the hiding time, so a delayed close would show up too.
  Steps(1);
  EXPECT_TRUE(complete->IsShowing());
  EXPECT_TRUE(manager->IsDialogShowing(DialogType::Complete));
}

TEST_F(DialogScene, BannerFollowsDialogsUnlessAdvertisingIsOff) {
  Dialog* dialog = ShowSettled(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  EXPECT_EQ(ads.bannersShown, 1);
  dialog->Close();
  EXPECT_EQ(ads.bannersHidden, 1);
  Steps(1);

  PlainFlags::SetNoadsActive(PlainFlags::NOADS_ON);
  dialog = ShowSettled(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  dialog->Close();
  EXPECT_EQ(ads.bannersShown, 1);
  // The flag holds back showing the banner but not hiding it: shown stays at 1 while hidden goes
  // from 1 to 2.
  EXPECT_EQ(ads.bannersHidden, 2);
}

TEST_F(DialogScene, ShowOnABusyAnimatorOnlyRaisesTheBanner) {
  Dialog* dialog = manager->GetDialog(DialogType::Ok);
  // Takes the animator out of Idle before the show request. The dialog then never counts as
  // showing, yet the manager still lists it, makes it current and raises the opened notification.
  dialog->anim->Play("Show");
  manager->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
  EXPECT_FALSE(dialog->IsShowing());
  EXPECT_EQ(ads.bannersShown, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(manager->dialogs.size(), 1u);
  // Not showing, so it cannot be closed: it stays current.
  dialog->Close();
  EXPECT_EQ(ads.bannersHidden, 0);
  EXPECT_TRUE(manager->IsDialogShowing());
}

// Unlike replacing, stacking does not close the dialog below: its object is switched off but
// survives, so it can become current again once the top one is popped.
TEST_F(DialogScene, StackHidesTheCurrentAndBringsItBackAsCurrentWhenTheTopCloses) {
  Dialog* below = ShowSettled(DialogType::Pause, DialogShow::REPLACE_CURRENT);
  Dialog* top = ShowSettled(DialogType::Ok, DialogShow::STACK);
  EXPECT_FALSE(below->gameObject()->ActiveSelf());
  EXPECT_FALSE(below->IsShowing());
  EXPECT_EQ(manager->dialogs.size(), 2u);

  top->Close();
  Steps(1);
  EXPECT_EQ(manager->current.Get(), below);
  EXPECT_EQ(manager->dialogs.size(), 1u);
  // Re-showing never reactivates a hidden object.
  EXPECT_FALSE(below->gameObject()->ActiveSelf());
}

TEST_F(DialogScene, YesNoDialogFillsItsTextsAndRunsTheChosenAnswer) {
  int yes = 0, no = 0;
  manager->ShowYesNoDialog(
      "Replay", "Do you want to replay the game ?", [&] { ++yes; }, [&] { ++no; },
      DialogShow::STACK);
  auto* dialog = dynamic_cast<YesNoDialog*>(manager->current.Get());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogType, DialogType::YesNo);
  Steps(0.5f);
  // Runs the chosen answer and starts closing within the call, so no step is needed before the
  // checks.
  dialog->OnYesClick();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(DialogScene, MissingTemplatesShowNothing) {
  // Cutting the list to three entries and blanking the last gives two ways to lack a template: no
  // entry at all, or an empty name. Both must end in a null dialog and no notification.
  manager->baseDialogs.resize(3);
  manager->baseDialogs[2].clear();
  EXPECT_EQ(manager->GetDialog(DialogType::Settings), nullptr);
  EXPECT_EQ(manager->GetDialog(DialogType::Rate), nullptr);
  manager->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
  manager->ShowOkDialog("t", "m", {}, DialogShow::REPLACE_CURRENT);
  EXPECT_FALSE(manager->IsDialogShowing());
  EXPECT_EQ(opened, 0);
}

// ---- The play scene's own dialogs, from their real templates --------------------------------

class PlayDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    auto templates = std::make_shared<TemplateRegistry>();
    RegisterInterfaceTemplates(*templates);
    world.SetTemplates(templates);
    GameObject* controller = world.CreateObject("MainController");
    ui = BuildPlayInterface(world, *controller);
    toast = world.CreateObject("Toast")->AddComponent<Toast>();
    // This flag is static and outlives a test, so a pause left by an earlier one would spoil the
    // checks here.
    GameState::pauseGame = false;
    world.Step();
  }

  void Steps(float seconds) {
    for (int i = 0; i < int(seconds * World::FRAMES_PER_SECOND + 0.5f); ++i) {
      world.Step();
    }
  }

  template <class D>
  D* Show(DialogType type) {
    ui.dialogs->ShowDialog(type, DialogShow::REPLACE_CURRENT);
    auto* dialog = dynamic_cast<D*>(ui.dialogs->current.Get());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }

  World world;
  PlayInterface ui;
  Toast* toast = nullptr;
};

TEST_F(PlayDialogs, PauseFreezesChainsHalfASecondLaterAndContinueStoresTheSwitches) {
  auto* pause = Show<PauseDialog>(DialogType::Pause);
  // The two waits bracket the half-second delay: still running at 0.4 s, frozen at 0.6 s.
  Steps(0.4f);
  EXPECT_FALSE(GameState::pauseGame);
  Steps(0.2f);
  EXPECT_TRUE(GameState::pauseGame);

  // Changes the switch alone. Leaving through OnNoClick writes it to the stored setting; the sound
  // switch was not touched, so sound stays on.
  pause->music->SetIsOn(false);
  EXPECT_TRUE(Music::IsEnabled());  // stored only when the player leaves
  pause->OnNoClick();
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_FALSE(Music::IsEnabled());
  EXPECT_TRUE(Sound::IsEnabled());
}

TEST_F(PlayDialogs, PauseClosedBeforeItsDelayDoesNotFreezeTheGameBehindIt) {
  auto* pause = Show<PauseDialog>(DialogType::Pause);
  // The pause is due at 0.5 s, only 0.15 s after this click, while the dialog is still playing its
  // hiding clip. Closing must therefore cancel the pending pause, not merely lift one already in
  // force.
  Steps(0.35f);
  pause->OnNoClick();  // the hiding clip outlasts the pause delay
  Steps(1);
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_FALSE(ui.dialogs->IsDialogShowing());
}

TEST_F(PlayDialogs, SecondChanceForExactlySixRubiesPlaysOn) {
  // Exactly the price, so the purchase must go through and leave 6 - 6 = 0.
  CurrencyController::SetBalance(6);
  auto* offer = Show<VideoBack>(DialogType::PromoteQuit);
  EXPECT_EQ(VideoBack::instance.Get(), offer);
  Steps(0.6f);
  EXPECT_TRUE(GameState::pauseGame);
  EXPECT_EQ(offer->balanceText->text, "You have 6 rubies");
  offer->RubiesClick();
  EXPECT_EQ(CurrencyController::GetBalance(), 0);
  EXPECT_FALSE(GameState::pauseGame);
  EXPECT_FALSE(offer->IsShowing());
}

TEST_F(PlayDialogs, SecondChanceWithTooFewRubiesToastsAndOpensTheShop) {
  // One ruby short: nothing is deducted, and the game stays frozen because the shop takes the
  // offer's place.
  CurrencyController::SetBalance(5);
  auto* offer = Show<VideoBack>(DialogType::PromoteQuit);
  Steps(0.6f);
  offer->RubiesClick();
  EXPECT_EQ(CurrencyController::GetBalance(), 5);
  EXPECT_TRUE(toast->isShowing);
  EXPECT_EQ(toast->messageText, "Not enough rubies, please buy more.");
  EXPECT_FALSE(offer->IsShowing());
  EXPECT_TRUE(ui.dialogs->IsDialogShowing(DialogType::Shop));
  EXPECT_TRUE(GameState::pauseGame);
}

TEST_F(PlayDialogs, GivingUpEndsTheLevel) {
  // A session that never starts: only its end matters here.
  auto* session = world.CreateObject("Session")->AddComponent<MainController>();
  session->enabled = false;
  auto* offer = Show<VideoBack>(DialogType::PromoteQuit);
  Steps(0.5f);
  // The offer is never handed the session here, so it has to reach it by itself to complete the
  // level.
  offer->DongOver();
  EXPECT_EQ(session->status, MainController::Status::Completed);
  EXPECT_FALSE(offer->IsShowing());
}

TEST_F(PlayDialogs, ButtonsOnTheScreenReachTheirDialogs) {
  // Both answers are left empty, so pressing No has nothing to run and must still close the
  // dialog.
  ui.dialogs->ShowYesNoDialog("", "Do you want to replay the game ?", {}, {},
                              DialogShow::REPLACE_CURRENT);
  Steps(0.5f);
  const auto* dialog = ui.dialogs->current.Get();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->message);
  EXPECT_EQ(dialog->message->text, "Do you want to replay the game ?");
  // Press "No" where it is drawn: interface units map onto the 540 x 960 screen at 0.5 px.
  const Vec3 no = FindControl(world, "YesNo/No")->center * 100;
  // The screen centre is (270, 480) and screen y grows downwards, hence the minus. A control
  // centred at (1, -2) in the world is (100, -200) in interface units and lands at x = 320, y =
  // 580.
  const float x = 270 + no.x * 0.5f, y = 480 - no.y * 0.5f;
  world.input.PointerDown(x, y);
  // Puts the press and the release in separate frames, as a real tap would be.
  world.Step();
  world.input.PointerUp(x, y);
  world.Step();
  EXPECT_FALSE(dialog->IsShowing());
}

}  // namespace
