#pragma once

#include <string_view>

namespace engine {

// One line on stderr for what a player or maintainer must know; the game carries on.
void LogWarning(std::string_view message_);

// Tests silence the log and read back what was reported.
void SetLogCapture(bool capture_);
std::string_view CapturedLog();

}  // namespace engine
