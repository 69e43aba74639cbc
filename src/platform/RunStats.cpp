/*
 * Boils the frame times gathered during a run down to percentiles and a slowest frame, and formats
 * them with the start-up and memory figures as text.
 */
#include "platform/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/ProgramStart.h"

double MillisecondsSinceProgramStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                   ProgramStart())
      .count();
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double RunStats::PercentileMs(double percent) const {
  if (frameMs.empty()) {
    return 0;
  }
  // A copy is sorted because frameMs must stay in drawing order: SlowestAfterStartUpMs skips the
  // start-up frames by position.
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(percent / 100.0 * double(sorted.size()));
  // Five frames at 50 percent give ceil(2.5) = 3, so index 2; the clamp keeps 0 percent on the
  // first element instead of wrapping below zero.
  const auto index = std::size_t(std::clamp(rank, 1.0, double(sorted.size()))) - 1;
  return sorted[index];
}

double RunStats::SlowestAfterStartUpMs() const {
  // Exactly START_UP_FRAMES frames also count as none, since max_element would then return end().
  if (frameMs.size() <= START_UP_FRAMES) {
    return 0;
  }
  return *std::max_element(frameMs.begin() + std::ptrdiff_t(START_UP_FRAMES), frameMs.end());
}

std::string RunStats::Format() const {
  char text[512];
  // The maximum is the 100th percentile, whose rank equals the frame count.
  std::snprintf(text, sizeof text,
                "frames: %zu drawn, %lld stepped\n"
                "frame time (draw + present): median %.2f ms, 99th percentile %.2f ms, max %.2f ms "
                "(%.2f ms after the first %zu frames)\n"
                "start-up to first frame: %.0f ms\n"
                "peak memory: %.1f MB\n",
                frameMs.size(), static_cast<long long>(steps), PercentileMs(50), PercentileMs(99),
                PercentileMs(100), SlowestAfterStartUpMs(), START_UP_FRAMES, startupMs,
                double(peakMemoryKb) / 1024.0);
  return text;
}
