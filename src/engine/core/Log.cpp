#include "engine/core/Log.h"

#include <cstdio>
#include <string>

#include "engine/core/AppIdentity.h"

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
    const std::string_view name = AppName();
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message_.size()), message_.data());
}

void SetLogCapture(bool capture_) {
    g_capture = capture_;
    g_captured.clear();
}

std::string_view CapturedLog() { return g_captured; }

}  // namespace engine
