#include "engine/core/Log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {
bool g_capture = false;
std::string g_captured;
}  // namespace

void LogWarning(std::string_view message_) {
    if (g_capture) {
        g_captured.append(message_);
        g_captured.push_back('\n');
        return;
    }
    std::fprintf(stderr, "lumenfold: %.*s\n", static_cast<int>(message_.size()), message_.data());
}

void SetLogCapture(bool capture_) {
    g_capture = capture_;
    g_captured.clear();
}

std::string_view CapturedLog() { return g_captured; }

}  // namespace engine
