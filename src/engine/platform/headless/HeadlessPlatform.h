#pragma once

// Internal to engine/platform: no window and no events; only the frames kept for screenshots
// are drawn (off screen, by the capture it is given), so ticks run as fast as the CPU allows.
#include <chrono>
#include <memory>

#include "engine/platform/FrameCapture.h"
#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
public:
    HeadlessPlatform(const PlatformOptions& options_, std::unique_ptr<FrameCapture> capture_);
    ~HeadlessPlatform() override;

    bool IsHeadless() const override { return true; }
    bool PumpEvents() override { return true; }
    void Render(const DrawList& list_) override { m_capture->Render(list_); }
    void RequestScreenshot() override { m_capture->RequestScreenshot(); }
    bool SaveScreenshot(const std::string& path_) override {
        return m_capture->SaveScreenshot(path_);
    }
    double Seconds() const override;
    void StartTextInput() override {}
    void StopTextInput() override {}

private:
    std::unique_ptr<FrameCapture> m_capture;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace engine
