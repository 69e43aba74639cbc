#include "shell/Timer.h"

#include <cassert>
#include <utility>

#include "engine/World.h"

Ref<Behaviour> Timer::behaviour;

void Timer::Schedule(Behaviour* owner, float delay, Task task) {
  assert(owner && "a delayed task needs an owner whose life it shares");
  if (!owner) {
    return;
  }
  behaviour = owner;
  // The world runs a task at the earliest on the frame after it was scheduled, so a delay of 0
  // already means "next frame".
  owner->world().Schedule(owner, delay, std::move(task));
}
