#pragma once

// Internal to engine/platform: what the window and headless backends share (drawing through
// SdlDrawer, screenshots, the clock).
#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

class SdlBackend : public Platform {
public:
    void RequestScreenshot() override { m_screenshotRequested = true; }
    bool SaveScreenshot(const std::string& path_) override;
    double Seconds() const override;

protected:
    SdlBackend();
    ~SdlBackend() override;

    // The renderer is drawn with a fresh drawer (its textures belong to that renderer).
    void Attach(RendererPtr renderer_);
    void Detach();
    SDL_Renderer* Renderer() const { return m_renderer.get(); }
    // Draws the list and, when asked for, keeps the pixels; presenting is the caller's.
    // False when nothing changed since the frame drawn last, which is still on screen.
    bool DrawFrame(const DrawList& list_);
    void InvalidateFrame();
    bool ScreenshotRequested() const { return m_screenshotRequested; }

private:
    RendererPtr m_renderer;
    std::unique_ptr<SdlDrawer> m_drawer;
    SurfacePtr m_screenshot;
    bool m_screenshotRequested = false;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace engine
