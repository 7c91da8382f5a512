// How much of the window the drawing copies a frame on the play screens (a level with its
// aimer swinging, endless, a chapter being typed), counted by the drawer itself: about one
// window area is the picture shown, the rest is drawing done again. Also what the drawer
// keeps for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/EngineStatics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/UiSystem.h"
#include "lumenfold/session/GameStatics.h"
#include "lumenfold/session/LevelDriver.h"
#include "scenes/Scenes.h"

namespace {

enum class PlayScreen { Level, Endless, Chapter };

// Ticks and draws frames_ frames of the screen as the window does, once the screen settled.
void WindowAreas(benchmark::State& state_, PlayScreen screen_) {
    const int width = static_cast<int>(state_.range(0));
    const int height = width * 16 / 9;
    engine::ResetEngineStatics();
    lf::ResetGameStatics();
    lf::UseFreshPrefs();
    engine::Screen::SetSize(width, height);
    auto runtime = std::make_unique<engine::Runtime>();
    scenes::RegisterAll(*runtime);
    std::string error;
    lf::LevelDriver* driver = screen_ == PlayScreen::Endless
                                  ? lf::StartEndless(*runtime, 0, 0, nullptr, error)
                                  : lf::StartLevel(*runtime, 1, nullptr, error);
    if (driver == nullptr) {
        state_.SkipWithError(error.c_str());
        return;
    }
    driver->m_maxPlayTicks = 0;
    driver->m_leaveStory = screen_ != PlayScreen::Chapter;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        state_.SkipWithError("no software renderer");
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto drawer = std::make_unique<engine::SdlDrawer>(renderer);
    engine::DrawList list;
    auto frame = [&] {
        runtime->Tick();
        list.Clear();
        engine::EmitWorld(*runtime, list);
        engine::EmitUI(*runtime, list);
        drawer->Draw(list, false);
    };
    // Past the fade in (and, in play, the first aimer swings).
    for (int i = 0; i < (screen_ == PlayScreen::Chapter ? 30 : 120); ++i) {
        frame();
    }
    double areas = 0.0;
    int64_t frames = 0;
    int64_t builds = 0;
    for (auto _ : state_) {
        frame();
        areas += drawer->LastFrame().m_windowAreas;
        builds += drawer->LastFrame().m_layerBuilt ? 1 : 0;
        ++frames;
    }
    state_.counters["window_areas_per_frame"] =
        frames > 0 ? areas / static_cast<double>(frames) : 0;
    state_.counters["layer_builds"] = static_cast<double>(builds);
    // What the drawer keeps for the screen: art, panels and texts.
    state_.counters["kept_KiB"] = static_cast<double>(drawer->CachedBytes()) / 1024.0;
    state_.SetItemsProcessed(frames);
    drawer.reset();
    runtime.reset();
    engine::PlayerPrefs::Close();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void BM_WindowAreasLevel(benchmark::State& state_) {
    WindowAreas(state_, PlayScreen::Level);
}
BENCHMARK(BM_WindowAreasLevel)->Arg(540)->Arg(1080)->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_WindowAreasEndless(benchmark::State& state_) {
    WindowAreas(state_, PlayScreen::Endless);
}
BENCHMARK(BM_WindowAreasEndless)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The chapter card typing its passage: one frame per tick, a character every few.
void BM_WindowAreasChapter(benchmark::State& state_) {
    WindowAreas(state_, PlayScreen::Chapter);
}
BENCHMARK(BM_WindowAreasChapter)
    ->Arg(540)
    ->Arg(1080)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
