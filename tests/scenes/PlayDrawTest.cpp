// The level's frames as the window draws them: most of each one comes from the kept layer,
// and every frame is the same picture as the frame drawn whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/UiSystem.h"
#include "support/GameSceneFixture.h"
#include "support/KeyPress.h"

namespace {

// A software target of the screen's size with its own drawer.
struct Canvas {
    Canvas() {
        m_surface = SDL_CreateRGBSurfaceWithFormat(
            0, engine::Screen::Width(), engine::Screen::Height(), 32, SDL_PIXELFORMAT_RGB888);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        m_drawer = std::make_unique<engine::SdlDrawer>(m_renderer);
    }
    ~Canvas() {
        m_drawer.reset();
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    bool SamePixels(const Canvas& other_) const {
        return std::memcmp(m_surface->pixels, other_.m_surface->pixels,
                           static_cast<size_t>(m_surface->pitch) * m_surface->h) == 0;
    }
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<engine::SdlDrawer> m_drawer;
};

class PlayDrawTest : public testsupport::GameSceneTest {};

TEST_F(PlayDrawTest, PlayCopiesAboutOneWindowAFrameAndLooksAsDrawnWhole) {
    engine::Screen::SetSize(540, 960);
    LoadLevel(1);
    Canvas window;
    // The same frames drawn whole by a drawer with the same art in it.
    Canvas whole;
    whole.m_drawer->SetLayerKept(false);
    engine::DrawList list;
    double areas = 0.0;
    int counted = 0;
    // The aimer swings, then a launch breaks blocks and the board settles again.
    for (int frame = 0; frame < 900; ++frame) {
        if (frame == 300) {
            testsupport::QueueKeyPress(engine::Key::Space);
        }
        Tick();
        list.Clear();
        engine::EmitWorld(Rt(), list);
        engine::EmitUI(Rt(), list);
        // Exact: every art at the size it is drawn, as in screenshots, so the two can match.
        if (!window.m_drawer->Draw(list, true)) {
            continue;
        }
        if (frame >= 120 && frame < 300) {
            areas += window.m_drawer->LastFrame().m_windowAreas;
            ++counted;
        }
        whole.m_drawer->Draw(list, true);
        ASSERT_TRUE(window.SamePixels(whole)) << "frame " << frame;
    }
    ASSERT_GT(counted, 0);
    EXPECT_LT(areas / counted, 1.25);
}

}  // namespace
