#pragma once

// Internal to engine/platform: screenshots without a window, drawn in software into memory.
#include "engine/platform/FrameCapture.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace engine {

class SdlFrameCapture final : public FrameCapture {
public:
    SdlFrameCapture() = default;
    ~SdlFrameCapture() override;

    void RequestScreenshot() override { m_backend.RequestScreenshot(); }
    void Render(const DrawList& list_) override;
    bool SaveScreenshot(const std::string& path_) override {
        return m_backend.SaveScreenshot(path_);
    }

private:
    // A target the size of the Screen, remade when that changes.
    bool EnsureTarget();

    SdlBackend m_backend;
    SurfacePtr m_target;
};

}  // namespace engine
