#pragma once

// What the cannon needs of the play-session controller, which registers itself here. Without
// one (a scene that only shows the cannon, tests) the level counts as being played and shots
// are not reported.
class CannonSessionLink {
 public:
  static inline CannonSessionLink* instance = nullptr;

  virtual ~CannonSessionLink() {
    if (instance == this) {
      instance = nullptr;
    }
  }

  // The level is under way: neither starting nor won or lost.
  virtual bool IsPlaying() const = 0;
  // A ball has left the cannon (combo bookkeeping).
  virtual void OnCannonShoot() = 0;

  static bool IsSessionPlaying() { return !instance || instance->IsPlaying(); }
};
