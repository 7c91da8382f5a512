/*
 * Draws frames without a window, into a memory surface through SDL's software renderer. Nothing is
 * set up or drawn until a screenshot is requested; the target is then reused while the screen size
 * stays the same.
 */
#include "engine/platform/sdl/SdlFrameCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

SdlFrameCapture::~SdlFrameCapture() {
    // The renderer draws into m_target, so it has to go before the surface does.
    m_backend.Detach();
    m_target.reset();
}

bool SdlFrameCapture::EnsureTarget() {
    if (m_target && m_backend.Renderer() != nullptr && m_target->w == Screen::Width() &&
        m_target->h == Screen::Height()) {
        return true;
    }
    m_backend.Detach();
    m_target.reset(SDL_CreateRGBSurfaceWithFormat(0, Screen::Width(), Screen::Height(), 32,
                                                  SDL_PIXELFORMAT_RGB888));
    RendererPtr renderer(m_target ? SDL_CreateSoftwareRenderer(m_target.get()) : nullptr);
    if (!renderer) {
        LogWarning(std::string("headless drawing is unavailable: ") + SDL_GetError());
        // Clearing the surface makes the next request try the whole setup again.
        m_target.reset();
        return false;
    }
    m_backend.Attach(std::move(renderer));
    return true;
}

void SdlFrameCapture::Render(const DrawList& list_) {
    if (!m_backend.ScreenshotRequested() || !EnsureTarget()) {
        return;
    }
    m_backend.DrawFrame(list_);
}

}  // namespace engine
