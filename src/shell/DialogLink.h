#pragma once

// What play code needs of the scene's dialog manager, which registers itself here. Code that
// must not act behind an open dialog (the cannon's firing) asks through it, and a scene without
// a dialog manager simply has no dialog showing.
class DialogLink {
 public:
  static inline DialogLink* instance = nullptr;

  virtual ~DialogLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  virtual bool IsDialogShowing() const = 0;

  // False when the scene has no dialog manager.
  static bool IsAnyDialogShowing() { return instance && instance->IsDialogShowing(); }
};
