#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

// A label counting whole seconds up or down, once a second while running.
class TimerText : public Behaviour {
 public:
  bool countUp = false;
  bool runOnStart = false;
  int timeValue = 0;  // whole seconds, never negative
  bool showHour = false;
  bool showMinute = true;
  bool showSecond = true;
  // Raised one step after a countdown has reached 0; the label has stopped by then, so the
  // handler may set a new time and run it again.
  std::function<void()> onCountDownComplete;
  bool isRunning = false;
  // What the label shows.
  std::string text;

  void Start() override;

  // Starts counting (again, from a full second, when it already runs).
  void Run();
  void Stop();
  void SetTime(int value);

  // "HH:MM:SS" with hour, minute and second shown; "HH:MM" with hour and minute only;
  // otherwise "MM:SS". Hours are whole hours, not wrapped at a day.
  static std::string Format(int seconds, bool showHour, bool showMinute, bool showSecond);

 private:
  Routine Tick(std::uint64_t run);
  void UpdateText();

  // Counts Run and Stop calls, so a step left over from an earlier run ends instead of
  // counting on.
  std::uint64_t run_ = 0;
};
