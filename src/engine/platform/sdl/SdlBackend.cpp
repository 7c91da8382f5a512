/*
 * Owns one renderer together with the drawer made for it, draws frames through the pair and keeps
 * the pixels of a frame when they were asked for. Attach has to come first, since DrawFrame
 * answers false while there is no drawer. A screenshot takes three steps in order: the request, a
 * drawn frame, then the save of the surface kept from it.
 */
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace engine {

SdlBackend::~SdlBackend() {
    Detach();
}

void SdlBackend::Attach(RendererPtr renderer_) {
    // The old drawer must be gone before m_renderer is replaced, as its textures belong to the old
    // renderer.
    Detach();
    m_renderer = std::move(renderer_);
    if (m_renderer) {
        SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_BLEND);
        m_drawer = std::make_unique<SdlDrawer>(m_renderer.get());
    }
}

void SdlBackend::Detach() {
    m_drawer.reset();  // textures go before their renderer
    m_renderer.reset();
}

void SdlBackend::InvalidateFrame() {
    if (m_drawer) {
        m_drawer->Invalidate();
    }
}

bool SdlBackend::DrawFrame(const DrawList& list_) {
    if (!m_drawer) {
        return false;
    }
    // A pending request makes the draw exact, so an unchanged list is drawn too.
    if (!m_drawer->Draw(list_, m_screenshotRequested)) {
        return false;
    }
    if (!m_screenshotRequested) {
        return true;
    }
    m_screenshotRequested = false;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &w, &h);
    // Opaque RGB: some window back buffers read back with an undefined alpha.
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!shot || SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24,
                                      shot->pixels, shot->pitch) != 0) {
        LogWarning(std::string("could not read the frame back for a screenshot: ") +
                   SDL_GetError());
        m_screenshot.reset();
        // The frame itself was drawn, so the answer stays true without a picture.
        return true;
    }
    m_screenshot = std::move(shot);
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path_) {
    if (!m_screenshot) {
        LogWarning("no screenshot to write to " + path_ +
                   ": no frame was kept (ask before the frame is drawn)");
        return false;
    }
    if (std::string error; !SavePngFile(m_screenshot.get(), path_, error)) {
        LogWarning("could not write screenshot " + path_ + ": " + error);
        return false;
    }
    return true;
}

}  // namespace engine
