#pragma once

#include <functional>

#include "shell/Dialog.h"

// A message with one button.
class OkDialog : public Dialog {
 public:
  std::function<void()> onOkClick;

  // Clicks, runs the callback, closes.
  virtual void OnOkClick();
};
