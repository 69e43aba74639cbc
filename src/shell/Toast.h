#pragma once

#include <deque>
#include <string>

#include "engine/Instance.h"
#include "engine/Object.h"

// Short messages at the bottom of the screen, shown one after another. Each stays `time`
// seconds, then takes one more second to hide. The look is the renderer's: it shows
// `messageText` on a background as wide as the text plus BACKGROUND_PADDING while `isShowing`
// (fading out once IsShown() turns false), and the toast's children are active only then.
class Toast : public Behaviour {
 public:
  struct AToast {
    std::string msg;
    float time = 1.5f;  // seconds on screen
  };

  // Interface units added to the text's width for the background.
  static constexpr float BACKGROUND_PADDING = 30;
  // Seconds the hiding takes once a toast's time is up.
  static constexpr float HIDE_TIME = 1;

  static inline Instance<Toast> instance;

  void Awake() override;

  // Queues a message; when no toast is on screen the oldest queued one shows at once.
  void ShowMessage(const std::string& msg, float time = 1.5f);

  // True from the moment a toast shows until it has finished hiding.
  bool isShowing = false;
  std::deque<AToast> queue;
  // The text of the toast on screen (or the last one shown).
  std::string messageText;

  // True while the toast is fully shown; false once it has started hiding.
  bool IsShown() const { return shown_; }

 private:
  void Show(const AToast& toast);
  void Hide();
  void CompleteHide();
  void SetShown(bool shown);
  void SetChildrenActive(bool active) const;

  bool shown_ = false;
};
