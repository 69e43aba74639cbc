#include "shell/AdLoadWorker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/World.h"

AdLoadWorker::AdLoadWorker(Clock clock, double fillRate, bool failEveryLoad)
    : clock_(clock), fillRate_(fillRate), failEveryLoad_(failEveryLoad) {
  thread_ = std::thread([this] { Run(); });
}

AdLoadWorker::~AdLoadWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool AdLoadWorker::Fills(std::uint64_t sequence, double fillRate) {
  // splitmix64 of the sequence number: an even spread without a shared random source, so ads
  // never take numbers from the game's own random source.
  std::uint64_t z = sequence + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return double(z >> 11) / double(1ull << 53) < fillRate;
}

void AdLoadWorker::Load(double seconds, std::int64_t nowFrame, Report report) {
  {
    const std::lock_guard lock(mutex_);
    const auto frames = std::max<std::int64_t>(1, std::llround(seconds * World::FRAMES_PER_SECOND));
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
    jobs_.push_back({nextSequence_++, nowFrame + frames, std::chrono::steady_clock::now() + wait,
                     std::move(report)});
  }
  wake_.notify_all();
}

void AdLoadWorker::ReachFrame(std::int64_t frame) {
  std::unique_lock lock(mutex_);
  reachedFrame_ = frame;
  const auto answered = [this, frame] {
    return reporting_ == 0 && std::none_of(jobs_.begin(), jobs_.end(), [frame](const Job& job) {
             return job.dueFrame <= frame;
           });
  };
  // Most frames have nothing due: the worker sleeps on, sparing a thread switch per frame.
  if (answered()) {
    return;
  }
  wake_.notify_all();
  done_.wait(lock, answered);
}

int AdLoadWorker::NextDue() const {
  int best = -1;
  const auto now = std::chrono::steady_clock::now();
  for (int i = 0; i < int(jobs_.size()); ++i) {
    const Job& job = jobs_[std::size_t(i)];
    const bool due = clock_ == Clock::Frames ? job.dueFrame <= reachedFrame_ : job.dueTime <= now;
    // Answers go out in the order they fall due, ties in the order asked.
    if (due && (best < 0 || job.dueFrame < jobs_[std::size_t(best)].dueFrame ||
                (job.dueFrame == jobs_[std::size_t(best)].dueFrame &&
                 job.sequence < jobs_[std::size_t(best)].sequence))) {
      best = i;
    }
  }
  return best;
}

void AdLoadWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const int next = NextDue();
    if (next < 0) {
      if (clock_ == Clock::RealTime && !jobs_.empty()) {
        // A copy: the wait reads it again after a wake, when new loads may have moved the jobs.
        const auto soonest =
            std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
              return a.dueTime < b.dueTime;
            })->dueTime;
        wake_.wait_until(lock, soonest);
      } else {
        wake_.wait(lock);
      }
      continue;
    }
    Job job = std::move(jobs_[std::size_t(next)]);
    jobs_.erase(jobs_.begin() + next);
    ++reporting_;
    lock.unlock();
    job.report(!failEveryLoad_ && Fills(job.sequence, fillRate_));
    lock.lock();
    --reporting_;
    done_.notify_all();
  }
}
