#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The house ads' network: a thread of its own that answers load requests after their load time,
// filled or not. Two clocks: a window counts the load time in real time, so the game never
// waits for it; a headless run counts it in frames and waits for each frame's answers, so no
// thread timing can change what a run does.
class AdLoadWorker {
 public:
  enum class Clock { Frames, RealTime };
  // Told on the worker thread whether the load got an ad.
  using Report = std::function<void(bool filled)>;

  AdLoadWorker(Clock clock, double fillRate, bool failEveryLoad);
  // Answers nothing more and joins the thread.
  ~AdLoadWorker();
  AdLoadWorker(const AdLoadWorker&) = delete;
  AdLoadWorker& operator=(const AdLoadWorker&) = delete;

  Clock clock() const { return clock_; }

  // Answers after `seconds`; with the frame clock, `nowFrame` is the current frame and the
  // answer comes in the frame `seconds` later (at least the next one).
  void Load(double seconds, std::int64_t nowFrame, Report report);
  // The frame clock has reached `frame`: returns once every load due by then has reported.
  void ReachFrame(std::int64_t frame);

  // Whether the load with this sequence number gets an ad: the same on every run.
  static bool Fills(std::uint64_t sequence, double fillRate);

 private:
  struct Job {
    std::uint64_t sequence;
    std::int64_t dueFrame;
    std::chrono::steady_clock::time_point dueTime;
    Report report;
  };

  void Run();
  // The index of the job to answer next, or -1; called with the lock held.
  int NextDue() const;

  const Clock clock_;
  const double fillRate_;
  const bool failEveryLoad_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job, a frame or the end
  std::condition_variable done_;  // the main thread: a frame's jobs have reported
  std::vector<Job> jobs_;
  std::uint64_t nextSequence_ = 0;
  std::int64_t reachedFrame_ = -1;
  int reporting_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};
