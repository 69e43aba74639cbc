#pragma once

#include <functional>

#include "engine/Object.h"

// The game's one way of scheduling delayed work: a callback run on an object's frame loop.
// The task is dropped, never run, when the object is destroyed or deactivated first; there is
// no cancel.
class Timer {
 public:
  using Task = std::function<void()>;

  Timer() = delete;

  // The behaviour that last scheduled a task (none once it is gone).
  static Ref<Behaviour> behaviour;

  // Runs `task` after `delay` seconds of game time on `owner`'s loop; a delay of exactly 0 waits
  // one frame. Returns at once.
  static void Schedule(Behaviour* owner, float delay, Task task);
};
