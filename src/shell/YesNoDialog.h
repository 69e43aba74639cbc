#pragma once

#include <functional>

#include "shell/Dialog.h"

// A dialog with a yes and a no answer, each with an optional callback.
class YesNoDialog : public Dialog {
 public:
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;

  // Runs the callback, clicks, closes.
  virtual void OnYesClick();
  virtual void OnNoClick();
};
