#pragma once

// What the dialogs need of the play-session controller, which registers itself here: the
// second-chance dialog's give-up ends the level. Without one the give-up only closes the
// dialog.
class LevelEndLink {
 public:
  static inline LevelEndLink* instance = nullptr;

  virtual ~LevelEndLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  // Ends the level (once) and shows the level-complete dialog.
  virtual void OnComplete() = 0;
};
