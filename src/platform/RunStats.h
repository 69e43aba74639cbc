#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Figures of a windowed run, for --stats: how long drawing takes, how soon the first frame
// shows and how much memory the process needed.
struct RunStats {
  std::vector<double> frameMs;  // draw + present of each presented frame, milliseconds
  double startupMs = -1;        // program start to the first presented frame
  std::int64_t steps = 0;       // logic frames stepped
  long peakMemoryKb = 0;        // largest resident set so far

  // The first frames paint the art and the first board; the rest are play.
  static constexpr std::size_t START_UP_FRAMES = 10;

  // Nearest-rank percentile of frameMs (50 = median); 0 without frames.
  double PercentileMs(double percent) const;
  // The slowest frame after the first START_UP_FRAMES; 0 without any.
  double SlowestAfterStartUpMs() const;
  // A few lines for the terminal.
  std::string Format() const;
};

// Milliseconds since the program started (ProgramStart).
double MillisecondsSinceProgramStart();
// Peak resident memory of the process in kilobytes (getrusage).
long PeakMemoryKb();
