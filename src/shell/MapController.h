#pragma once

#include <string>

#include "engine/Instance.h"
#include "engine/Math.h"
#include "shell/BaseController.h"

// The level map's controller: one button per level along a tall road that scrolls by drag,
// mouse wheel and keys. On entry it scrolls the unlocked level into view and, at some
// milestones, asks the player to rate the game. A level that could not be loaded comes back
// here with its message.
class MapController : public BaseController {
 public:
  static inline Instance<MapController> instance;

  // The rating question comes when the unlocked level is RATE_FIRST_LEVEL, or a multiple of
  // RATE_EVERY from RATE_FROM_LEVEL on, and RATE_WAIT_SECONDS have passed since the last "no".
  static constexpr int RATE_FIRST_LEVEL = 4;
  static constexpr int RATE_FROM_LEVEL = 7;
  static constexpr int RATE_EVERY = 5;
  static constexpr double RATE_WAIT_SECONDS = 1800;
  // Where the unlocked level sits on entry: this fraction of the screen's half-height above
  // the bottom edge.
  static constexpr float ENTRY_LIFT = 0.6f;
  // Interface units the pointer must travel before a press becomes a drag.
  static constexpr float DRAG_THRESHOLD = 24;
  static constexpr float WHEEL_STEP = 180;
  // A page key moves this fraction of the screen's height.
  static constexpr float PAGE_FRACTION = 0.8f;
  // A level button the keyboard focus moves to is scrolled at least this far inside the
  // screen's top edge (clear of the bar that hangs there) and its bottom edge.
  static constexpr float FOCUS_TOP_ROOM = 330;
  static constexpr float FOCUS_BOTTOM_ROOM = 200;

  // Parent of the level buttons: child i is level i + 1.
  Ref<GameObject> levelButtons;
  // The scrolled content, its height in a UiRect; its children are placed from its bottom edge.
  Ref<GameObject> content;
  // Read when the map is created.
  int unlockLevel = 1;
  // The content's anchored height, interface units, from -MaxScroll() (top of the road in view)
  // to 0 (its start in view).
  float scroll = 0;

  MapController();

  // Creation step: the scene controller's, then the unlocked level and the entry scroll.
  void Awake() override;
  // Start step: the scene controller's, then a waiting message or the rating question.
  void Start() override;
  // Drag, wheel and page keys scroll the map while no dialog is showing.
  void Update() override;
  // Keeps the content where the scroll says on a screen of any height.
  void LateUpdate() override;

  // Opens the shop on its booster tab, in place of any open dialog.
  void OpenShop();
  // The current press has moved far enough to be a drag, so it is no press on a button.
  bool WasDragged() const { return dragged_; }
  float MaxScroll() const;
  void SetScroll(float value);
  // Whether `obj` rides on the scrolled content (the level buttons do).
  bool Scrolls(const GameObject& obj) const;
  // Scrolls the least that brings `obj`, one the map scrolls, inside the screen's edges by
  // the focus room.
  void ScrollIntoView(const GameObject& obj);
  // The button of the level to play next, where the keyboard focus starts.
  GameObject* NextLevelButton() const;
  // The level button `step` levels on from `button` along the road (back for a negative
  // step); none past either end or when `button` is no level button.
  GameObject* LevelButtonBeside(const GameObject& button, int step) const;

  // Whether the map should ask for a rating: unlocked level, the time now and the time of the
  // last "no" (0 when never), seconds.
  static bool ShouldAskRate(int unlockLevel, double now, double askedAt);
  // Loads the map and shows `message` in an ok dialog there (a level that could not start).
  static void ReturnWithMessage(std::string message);

 private:
  // Half the height of the fitted screen, interface units.
  float HalfHeight() const;
  void ScrollToUnlockedLevel();
  void ShowWaitingMessage();

  // A message to show on the next entry.
  static inline std::string waitingMessage_;

  bool dragging_ = false, dragged_ = false;
  float dragStartY_ = 0, dragStartScroll_ = 0;
};
