#include "shell/ClockText.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "shell/CUtils.h"
#include "shell/TimerText.h"

void ClockText::ShowClockText() {
  // A second call restarts the countdown: the earlier one sees a newer run_ and ends.
  ++run_;
  if (CUtils::IsActionAvailable(action, duration, availableFirstTime)) {
    Complete();
    return;
  }
  ComputeRemainingTime();
  world().StartRoutine(this, Countdown(run_));
}

void ClockText::UpdateTimeClockText() {
  if (!CUtils::IsActionAvailable(action, duration, availableFirstTime)) {
    ComputeRemainingTime();
    ShowRemainingTime();
  }
}

Routine ClockText::Countdown(std::uint64_t run) {
  while (remainingTime >= 1) {
    ShowRemainingTime();
    co_await Wait(1);
    if (run != run_) {
      co_return;
    }
    --remainingTime;
  }
  Complete();
}

void ClockText::Complete() {
  text = contentWhenComplete;
  if (onClockComplete) {
    onClockComplete();
  }
}

void ClockText::ComputeRemainingTime() {
  // Clamped in double: a stamp from a clock set far off must neither overflow the conversion
  // nor promise more than one whole period.
  const double passed = std::trunc(CUtils::GetActionDeltaTime(action));
  const double period = std::max(duration, 0);
  const double left = std::isnan(passed) ? period : period - passed;
  remainingTime = static_cast<int>(std::clamp(left, 0.0, period));
}

void ClockText::ShowRemainingTime() {
  text = TimerText::Format(remainingTime, true, true, true);
}
