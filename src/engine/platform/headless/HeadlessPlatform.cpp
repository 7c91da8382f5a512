/*
 * Takes over the frame capture and starts a steady clock at construction, so Seconds() counts real
 * time from there and cannot jump when the system clock is changed.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/core/Screen.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& options_,
                                   std::unique_ptr<FrameCapture> capture_)
    : m_capture(std::move(capture_)), m_start(std::chrono::steady_clock::now()) {
    // A zero or negative width or height leaves the Screen size untouched.
    if (options_.m_width > 0 && options_.m_height > 0) {
        Screen::SetSize(options_.m_width, options_.m_height);
    }
}

HeadlessPlatform::~HeadlessPlatform() = default;

double HeadlessPlatform::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace engine
