#pragma once

#include <optional>

#include "engine/Event.h"
#include "engine/Object.h"
#include "shell/DialogType.h"

class Animator;
class UiText;

// Base of every modal window. Its authored animator has the state "Idle" and the triggers
// "show" and "hide"; a closed dialog destroys its object once the hiding clip has played.
class Dialog : public Behaviour {
 public:
  // Show and hide only start from this animator state.
  static constexpr const char* IDLE_STATE = "Idle";

  // Taken from the dialog's own object when not set.
  Ref<Animator> anim;
  // Length of the hiding clip in seconds; none closes without animation.
  std::optional<float> hidingAnimation;
  // Filled by the manager's yes/no and ok helpers when present.
  Ref<UiText> title, message;

  Event<Dialog*> onDialogOpened;   // after the show animation was triggered
  Event<Dialog*> onDialogClosed;   // before the object is destroyed
  Event<> onDialogCompleteClosed;  // after the object is destroyed

  // Set by the manager from the template index the dialog was copied from.
  DialogType dialogType = DialogType::QuitGame;
  // True between a Show that found the animator idle and Close or Hide.
  bool isShowing = false;

  void Awake() override;
  void Start() override;
  // The back key reached this dialog, the top-most one: every kind but the level-complete
  // dialog closes.
  virtual void OnBackKey();

  virtual void Show();
  virtual void Close();
  void DoClose();
  // Deactivates the object at once: no animation, no notification.
  void Hide();
  bool IsIdle() const;
  bool IsShowing() const { return isShowing; }
  virtual void OnDialogCompleteClosed();
  // The tab on show, for a dialog with tabs (the shop); -1 for one without.
  virtual int ShownTab() const { return -1; }

  // The advertising part of Show: the banner comes up unless advertising was bought off.
  static void ShowBannerStep();

 private:
  Subscription completeClosedSubscription_;
};
