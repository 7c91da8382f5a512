#pragma once

// Internal to engine/platform: what the window and the off-screen drawing share (drawing
// through SdlDrawer, screenshots).
#include <memory>
#include <string>

#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

class SdlBackend {
public:
    SdlBackend() = default;
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void RequestScreenshot() { m_screenshotRequested = true; }
    bool SaveScreenshot(const std::string& path_);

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
};

}  // namespace engine
