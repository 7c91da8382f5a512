/*
 * Draws a frame in software only when a screenshot has been requested, creating the memory surface
 * and its renderer on first need and reusing them while the Screen size stays the same.
 */
#include "engine/platform/sdl/HeadlessPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(const PlatformOptions& options_) {
    if (options_.m_width > 0 && options_.m_height > 0) {
        Screen::SetSize(options_.m_width, options_.m_height);
    }
}

HeadlessPlatform::~HeadlessPlatform() {
    // The renderer draws into m_target's pixels, so it is detached before the surface is freed.
    Detach();
    m_target.reset();
}

bool HeadlessPlatform::EnsureTarget() {
    if (m_target && Renderer() != nullptr && m_target->w == Screen::Width() &&
        m_target->h == Screen::Height()) {
        return true;
    }
    Detach();
    m_target.reset(SDL_CreateRGBSurfaceWithFormat(0, Screen::Width(), Screen::Height(), 32,
                                                  SDL_PIXELFORMAT_RGB888));
    RendererPtr renderer(m_target ? SDL_CreateSoftwareRenderer(m_target.get()) : nullptr);
    if (!renderer) {
        LogWarning(std::string("headless drawing is unavailable: ") + SDL_GetError());
        // With no target left, the next requested frame tries again from the start.
        m_target.reset();
        return false;
    }
    Attach(std::move(renderer));
    return true;
}

void HeadlessPlatform::Render(const DrawList& list_) {
    if (!ScreenshotRequested() || !EnsureTarget()) {
        return;
    }
    DrawFrame(list_);
}

}  // namespace engine
