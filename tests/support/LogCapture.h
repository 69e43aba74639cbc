#pragma once

#include <string>
#include <string_view>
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
