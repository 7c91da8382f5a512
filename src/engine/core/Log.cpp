/*
 * Writes each message to stderr as a line prefixed with a name or, while capture is on, appends it
 * to a buffer without the prefix. LogFormatted builds its text and ends in LogWarning, so both
 * take the same route.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/AppIdentity.h"

namespace engine {
namespace {
bool g_capture = false;
std::string g_captured;
std::string g_name;  // a tool's own name; empty: the app's
}  // namespace

void LogWarning(std::string_view message_) {
    if (g_capture) {
        g_captured.append(message_);
        g_captured.push_back('\n');
        return;
    }
    const std::string_view name = g_name.empty() ? AppName() : std::string_view(g_name);
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message_.size()), message_.data());
}

void LogFormatted(const char* format_, ...) {
    va_list args;
    va_start(args, format_);
    va_list copy;
    // vsnprintf uses up its va_list, so the measuring pass takes a copy and leaves args fresh for
    // the writing pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format_, copy);
    va_end(copy);
    std::string message(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) {
        std::vsnprintf(message.data(), message.size() + 1, format_, args);
    }
    va_end(args);
    LogWarning(message);
}

void SetLogName(std::string_view name_) {
    g_name = name_;
}

// Switching capture either way discards the captured text, so read CapturedLog first.
void SetLogCapture(bool capture_) {
    g_capture = capture_;
    g_captured.clear();
}

std::string_view CapturedLog() {
    return g_captured;
}

}  // namespace engine
