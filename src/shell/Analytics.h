#pragma once

#include <string_view>

// The analytics service of this build: it keeps the start-up settings in the log and sends
// nothing anywhere. A real analytics service could stand behind the same calls.
class Analytics {
 public:
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static void SetUserProperty(std::string_view name, std::string_view value);
  static void SetUserId(std::string_view id);
  static void SetSessionTimeoutDuration(int seconds);
};
