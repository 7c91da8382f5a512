#pragma once

#include <string_view>

namespace engine {

// One line on stderr for what a player or maintainer must know; the game carries on.
void LogWarning(std::string_view message_);
// The same line from a printf format.
void LogFormatted(const char* format_, ...) __attribute__((format(printf, 1, 2)));

// The name that begins every line: the app's ("lumenfold: ..."), or a tool's own.
void SetLogName(std::string_view name_);

// Tests silence the log and read back what was reported.
void SetLogCapture(bool capture_);
std::string_view CapturedLog();

}  // namespace engine
