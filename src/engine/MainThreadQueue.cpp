/*
 * A locked list of work that Post fills and Drain empties.
 */
#include "engine/MainThreadQueue.h"

#include <utility>

void MainThreadQueue::Post(std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard lock(mutex_);
    // Taken under the lock but run outside it, so work may itself call Post.
    due.swap(posted_);
  }
  for (auto& work : due) {
    work();
  }
}

bool MainThreadQueue::Empty() const {
  const std::lock_guard lock(mutex_);
  return posted_.empty();
}
