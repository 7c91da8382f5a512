#pragma once

// Internal to engine/platform: no window and no events; draws (in software, into memory) only
// the frames kept for screenshots, so ticks run as fast as the CPU allows.
#include "engine/platform/sdl/SdlBackend.h"

namespace engine {

class HeadlessPlatform final : public SdlBackend {
public:
    explicit HeadlessPlatform(const PlatformOptions& options_);
    ~HeadlessPlatform() override;

    bool IsHeadless() const override { return true; }
    bool PumpEvents() override { return true; }
    void Render(const DrawList& list_) override;
    void StartTextInput() override {}
    void StopTextInput() override {}

private:
    // A target the size of the Screen, remade when that changes.
    bool EnsureTarget();

    SurfacePtr m_target;
};

}  // namespace engine
