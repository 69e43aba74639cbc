#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed to the main thread by other threads: any thread posts, the main thread runs what
// has arrived when it drains the queue, in the order it was posted. Game state is touched only
// by the main thread, so the work itself needs no locking.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs everything posted so far; work posted while draining waits for the next drain.
  void Drain();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};
