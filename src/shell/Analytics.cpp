/*
 * Turns each call into one line of text and hands it to Record, which adds a shared prefix and
 * writes it to the log.
 */
#include "shell/Analytics.h"

#include <string>

#include "engine/Log.h"

namespace {

void Record(const std::string& line) {
  Log::Info("analytics (kept on this device): " + line);
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Record(std::string("collection ") + (enabled ? "enabled" : "disabled"));
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  // A string view can't be joined to a string with +, so both are copied first.
  Record("user property " + std::string(name) + " = " + std::string(value));
}

void Analytics::SetUserId(std::string_view id) {
  Record("user id " + std::string(id));
}

void Analytics::SetSessionTimeoutDuration(int seconds) {
  Record("session timeout " + std::to_string(seconds) + " s");
}
