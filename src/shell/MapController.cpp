/*
 * Scrolls the level map and picks what it shows on entry: a waiting message, else perhaps the rate
 * question. Drag, wheel, keys and keyboard focus all move the map through SetScroll, which clamps
 * the value and places the content. `scroll` is in interface units, 0 at the bottom of the map and
 * negative further up. Awake must read the unlocked level before scrolling, since the target
 * button is chosen from it.
 */
#include "shell/MapController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/World.h"
#include "shell/CUtils.h"
#include "shell/CorvaneUtils.h"
#include "shell/DialogController.h"
#include "shell/LevelController.h"
#include "shell/UICamera.h"
#include "shell/UiRect.h"

namespace {

constexpr const char* LEVEL_ERROR_TITLE = "Level unavailable";

}  // namespace

MapController::MapController() {
  sceneName = "Map";
  music = Music::Type::Home;
}

void MapController::Awake() {
  BaseController::Awake();
  instance = this;
  unlockLevel = LevelController::GetUnlockLevel();
  ScrollToUnlockedLevel();
}

void MapController::Start() {
  BaseController::Start();
  // A message left by ReturnWithMessage takes the place of the rate question on this visit.
  if (!waitingMessage_.empty()) {
    ShowWaitingMessage();
    return;
  }
  if (CUtils::IsGameRated()) {
    return;
  }
  if (ShouldAskRate(unlockLevel, CUtils::GetCurrentTime(), Corvane::Utils::GetAskRateTime())) {
    if (DialogController* manager = DialogController::instance.Get()) {
      manager->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
    }
  }
}

bool MapController::ShouldAskRate(int unlockLevel, double now, double askedAt) {
  // Both must hold: a milestone level is unlocked, and more than the waiting time has passed since
  // the last asking.
  const bool milestone = unlockLevel == RATE_FIRST_LEVEL ||
                         (unlockLevel >= RATE_FROM_LEVEL && unlockLevel % RATE_EVERY == 0);
  return milestone && now - askedAt > RATE_WAIT_SECONDS;
}

void MapController::ReturnWithMessage(std::string message) {
  waitingMessage_ = std::move(message);
  CUtils::LoadScene(CUtils::MAP_SCENE, false);
}

void MapController::ShowWaitingMessage() {
  // Emptied as it is taken, so the message is shown at most once.
  std::string message = std::exchange(waitingMessage_, {});
  if (DialogController* manager = DialogController::instance.Get()) {
    manager->ShowOkDialog(LEVEL_ERROR_TITLE, message, {}, DialogShow::REPLACE_CURRENT);
  }
}

float MapController::HalfHeight() const {
  const UICamera* camera = UICamera::instance.Get();
  return camera ? camera->height * UI_UNITS_PER_WORLD_UNIT : 960;
}

// The part of the content that does not fit the view: a height of 5000 with a half height of 960
// leaves 3080. Content shorter than the view gives 0 and cannot scroll.
float MapController::MaxScroll() const {
  const UiRect* rect = content ? content->GetComponent<UiRect>() : nullptr;
  return rect ? std::max(0.0f, rect->height - 2 * HalfHeight()) : 0;
}

// At scroll 0 the content's origin lies on the view's bottom edge; with a half height of 960, a
// scroll of -500 puts it at -1460 interface units. The depth is kept.
void MapController::SetScroll(float value) {
  scroll = std::clamp(value, -MaxScroll(), 0.0f);
  if (GameObject* moved = content.Get()) {
    const float depth = moved->LocalPosition().z;
    moved->SetLocalPosition({0, (scroll - HalfHeight()) / UI_UNITS_PER_WORLD_UNIT, depth});
  }
}

bool MapController::Scrolls(const GameObject& obj) const {
  // The walk starts at the parent, so the content object itself does not count as scrolled.
  for (const GameObject* at = obj.Parent(); at; at = at->Parent()) {
    if (at == content.Get()) {
      return true;
    }
  }
  return false;
}

void MapController::ScrollIntoView(const GameObject& obj) {
  const World& w = world();
  // Taking the larger and the smaller of the two edges works whichever way screen y runs.
  const float edge1 = w.ScreenToInterface({0, 0, 0}).y;
  const float edge2 = w.ScreenToInterface({0, float(w.screenHeight), 0}).y;
  const float top = std::max(edge1, edge2) - FOCUS_TOP_ROOM;
  const float bottom = std::min(edge1, edge2) + FOCUS_BOTTOM_ROOM;
  // The content moves up with the scroll, and the object with it.
  const float y = obj.Position().y * UI_UNITS_PER_WORLD_UNIT;
  // An object 100 units above the top limit lowers the scroll by 100; one already between the
  // limits moves nothing.
  if (y > top) {
    SetScroll(scroll - (y - top));
  } else if (y < bottom) {
    SetScroll(scroll + (bottom - y));
  }
}

GameObject* MapController::NextLevelButton() const {
  const GameObject* buttons = levelButtons.Get();
  if (!buttons || buttons->Children().empty()) {
    return nullptr;
  }
  // Once the unlocked level is past the last button, the last button is used: level 101 of 100
  // gives index 99.
  const int index = std::clamp(unlockLevel - 1, 0, int(buttons->Children().size()) - 1);
  return buttons->Children()[std::size_t(index)];
}

GameObject* MapController::LevelButtonBeside(const GameObject& button, int step) const {
  const GameObject* buttons = levelButtons.Get();
  if (!buttons || button.Parent() != buttons) {
    return nullptr;
  }
  const std::vector<GameObject*>& all = buttons->Children();
  const auto at = std::find(all.begin(), all.end(), &button);
  // Signed arithmetic lets a step of -1 from the first button give -1, which is then rejected as
  // out of range.
  const long index = long(at - all.begin()) + step;
  return index >= 0 && index < long(all.size()) ? all[std::size_t(index)] : nullptr;
}

void MapController::ScrollToUnlockedLevel() {
  const GameObject* button = NextLevelButton();
  if (!button) {
    SetScroll(0);
    return;
  }
  const float buttonY = button->LocalPosition().y * UI_UNITS_PER_WORLD_UNIT;
  // Aims to leave the button ENTRY_LIFT half heights above the view's bottom edge, unless
  // SetScroll clamps the value near an end of the map.
  const float b = buttonY - HalfHeight() * ENTRY_LIFT;
  SetScroll(-b);
}

void MapController::Update() {
  const Input& input = world().input;
  if (DialogController::instance && DialogController::instance->IsDialogShowing()) {
    dragging_ = dragged_ = false;
    return;
  }
  // The press that ended a drag has been seen by the buttons this frame; the next one starts
  // fresh.
  if (!input.PointerHeld()) {
    dragging_ = dragged_ = false;
  }
  const float pointerY = world().ScreenToInterface(input.PointerScreen()).y;
  // A press released within the same frame starts no drag.
  if (input.PointerPressedThisFrame() && input.PointerHeld()) {
    dragging_ = true;
    dragStartY_ = pointerY;
    dragStartScroll_ = scroll;
  } else if (dragging_ && input.PointerHeld()) {
    const float moved = pointerY - dragStartY_;
    // Once past the threshold the gesture stays a drag until release, even if the pointer returns
    // to its start, so it does not end as a press on a level.
    dragged_ = dragged_ || std::fabs(moved) > DRAG_THRESHOLD;
    if (dragged_) {
      // Measured from the start of the drag, so the content keeps its place under the pointer.
      SetScroll(dragStartScroll_ + moved);
    }
  }
  const float page = 2 * HalfHeight() * PAGE_FRACTION;
  // Wheel and page steps add up in one target, while Home and End replace it.
  float target = scroll - input.WheelNotches() * WHEEL_STEP;
  if (input.KeyPressed(Input::Key::PageUp)) {
    target -= page;
  }
  if (input.KeyPressed(Input::Key::PageDown)) {
    target += page;
  }
  if (input.KeyPressed(Input::Key::Home)) {
    target = 0;
  }
  if (input.KeyPressed(Input::Key::End)) {
    target = -MaxScroll();
  }
  if (target != scroll) {
    SetScroll(target);
  }
}

void MapController::LateUpdate() {
  // Applied again each frame because the limits and the placement depend on the camera's height,
  // which can change without any scrolling.
  SetScroll(scroll);
}

void MapController::OpenShop() {
  if (DialogController* manager = DialogController::instance.Get()) {
    // The shop opens on its first tab, the boosters.
    manager->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
  }
}
