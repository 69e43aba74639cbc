#pragma once

#include <functional>

// The chain-wide effects that pick-ups and boosters start: the pause of every chain and their
// timed roll-back. They are the path controllers' own effects unless replaced here (a scene
// without chains, a test that only counts them).
class ChainEffects {
 public:
  ChainEffects() = delete;

  // Replacements; unset, the path controllers' effects run.
  static inline std::function<void()> pause;
  static inline std::function<void()> backward;

  static void Pause();
  static void Backward();
};
