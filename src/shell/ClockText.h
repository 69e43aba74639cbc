#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

// A label counting down to the moment a timed action (a stored time stamp, see
// CUtils::IsActionAvailable) becomes available again.
class ClockText : public Behaviour {
 public:
  std::string action;
  int duration = 0;  // seconds between two uses of the action
  std::string contentWhenComplete;
  bool availableFirstTime = false;
  std::function<void()> onClockComplete;
  int remainingTime = 0;  // seconds
  // What the label shows.
  std::string text;

  // Shows contentWhenComplete when the action is available; otherwise counts the remaining
  // time down as "HH:MM:SS", once a second, and then shows contentWhenComplete.
  void ShowClockText();
  // Recomputes and shows the remaining time without counting, unless the action is available.
  void UpdateTimeClockText();

 private:
  Routine Countdown(std::uint64_t run);
  void Complete();
  void ComputeRemainingTime();
  void ShowRemainingTime();

  // Counts ShowClockText calls, so only the latest countdown counts.
  std::uint64_t run_ = 0;
};
