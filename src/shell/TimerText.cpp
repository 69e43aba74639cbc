#include "shell/TimerText.h"

#include <algorithm>
#include <cstdio>

#include "engine/World.h"

void TimerText::Start() {
  UpdateText();
  if (runOnStart) {
    Run();
  }
}

void TimerText::Run() {
  isRunning = true;
  world().StartRoutine(this, Tick(++run_));
}

void TimerText::Stop() {
  isRunning = false;
  ++run_;
}

void TimerText::SetTime(int value) {
  timeValue = std::max(value, 0);
  UpdateText();
}

std::string TimerText::Format(int seconds, bool showHour, bool showMinute, bool showSecond) {
  const int hours = seconds / 3600;
  const int minutes = seconds / 60 % 60;
  char buffer[32];
  if (showHour && showMinute && showSecond) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hours, minutes, seconds % 60);
  } else if (showHour && showMinute) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", hours, minutes);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds % 60);
  }
  return buffer;
}

// A step left over from an earlier run sees a newer run_ and ends without counting. (The step
// is not cancelled instead: Stop and Run may be called from inside it, by the completion
// handler.)
Routine TimerText::Tick(std::uint64_t run) {
  while (isRunning && run == run_) {
    UpdateText();
    co_await Wait(1);
    if (!isRunning || run != run_) {
      break;
    }
    if (countUp) {
      ++timeValue;
    } else if (timeValue > 0) {
      --timeValue;
    } else {
      Stop();
      if (onCountDownComplete) {
        onCountDownComplete();
      }
    }
  }
}

void TimerText::UpdateText() {
  text = Format(timeValue, showHour, showMinute, showSecond);
}
