/*
 * Sends the engine's messages to one process-wide spdlog logger on stderr, built on first use,
 * with a set of seen keys in front of it for messages wanted once.
 */
#include "platform/engine/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <string>

namespace md {
namespace {

spdlog::logger& Logger() {
  // The log is process-wide by nature; it holds no game state.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_st("metro-dash");
    l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::kDebug: return spdlog::level::debug;
    case LogLevel::kInfo: return spdlog::level::info;
    case LogLevel::kWarning: return spdlog::level::warn;
    case LogLevel::kError: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

// The message is passed as an argument, not as the format, so braces in it print as they are.
void Log(LogLevel level, std::string_view message) { Logger().log(ToSpd(level), "{}", message); }

void LogOnce(LogLevel level, std::string_view key, std::string_view message) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> seen;
  {
    std::lock_guard lock(mutex);
    if (seen.find(key) != seen.end()) return;
    // The key counts as seen even if the level filter then drops the message.
    seen.emplace(key);
  }
  Log(level, message);
}

void SetLogLevel(LogLevel level) { Logger().set_level(ToSpd(level)); }

}  // namespace md
