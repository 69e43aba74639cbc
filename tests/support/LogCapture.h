#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Log.h"

// Collects the log's warnings and errors while it lives, for tests that check a message was
// (or was not) given; restores the previous sink when it goes.
class LogCapture {
 public:
  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view message) {
      if (level != Log::Level::Info) {
        messages.emplace_back(message);
      }
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> messages;

 private:
  Log::Sink previous_;
};

// Every log line, the information ones included, with the thread that wrote it, while it lives.
// Safe to read while a worker thread logs.
class LogLines {
 public:
  struct Line {
    std::string text;
    Log::Level level;
    std::thread::id thread;
  };

  LogLines() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view message) {
      const std::lock_guard lock(mutex_);
      lines_.push_back({std::string(message), level, std::this_thread::get_id()});
    });
  }
  ~LogLines() { Log::SetSink(std::move(previous_)); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  std::vector<Line> Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }
  // The warnings and errors.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    for (const Line& line : Lines()) {
      if (line.level != Log::Level::Info) {
        warnings.push_back(line.text);
      }
    }
    return warnings;
  }
  // Lines that are `text` exactly.
  int Count(std::string_view text) const {
    const std::vector<Line> lines = Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [text](const Line& line) { return line.text == text; }));
  }
  bool Has(std::string_view text) const { return Count(text) > 0; }
  int CountContaining(std::string_view text) const {
    const std::vector<Line> lines = Lines();
    return int(std::count_if(lines.begin(), lines.end(), [text](const Line& line) {
      return line.text.find(text) != std::string::npos;
    }));
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  Log::Sink previous_;
};
