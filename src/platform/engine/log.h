// The engine's log. Messages are built by the caller; the formatting library
// stays inside log.cpp.
#pragma once

#include <string_view>

namespace md {

enum class LogLevel { kDebug, kInfo, kWarning, kError };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::kInfo, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::kWarning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::kError, message); }

// Logs `message` only the first time `key` is seen in this process, so a
// failure that repeats every frame costs one line.
void LogOnce(LogLevel level, std::string_view key, std::string_view message);

// Messages below `level` are dropped (tests keep the log quiet).
void SetLogLevel(LogLevel level);

}  // namespace md
