#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/sdl/SdlDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontNames.h"

namespace {

// A chapter card's passage as the layout breaks it at 1080 x 1920.
const std::vector<std::string> kPassage = {
    "The first snow came early that year, and the herd",
    "turned south before the rivers froze. Mother led",
    "the way along the ridge, her calf close behind,",
    "while the wind carried the smell of the open sea",
    "and the long dark that would follow the last sun.",
    "They walked until the stars came out, and then on.",
};

// The frame of a passage typed to typed_ characters: finished lines whole, the line being
// typed up to its last shown character, the rest hidden (emitted as nothing).
engine::DrawList TypedFrame(size_t typed_) {
    engine::DrawList list;
    list.m_clearColor = engine::Color::FromBytes(18, 30, 52);
    for (size_t line = 0; line < kPassage.size() && typed_ > 0; ++line) {
        const size_t shown = std::min(typed_, kPassage[line].size());
        typed_ -= shown;
        engine::DrawCommand cmd;
        cmd.m_kind = engine::DrawCommand::Kind::Text;
        cmd.m_font = engine::kDefaultFont;
        cmd.m_fontSize = 44.0f;
        cmd.m_text = kPassage[line].substr(0, shown);
        cmd.m_dest = {60.0f, 600.0f + static_cast<float>(line) * 62.0f, 0.0f, 0.0f};
        cmd.m_color = engine::Color::FromBytes(240, 236, 226);
        list.m_commands.push_back(cmd);
    }
    return list;
}

// One frame per typed character through the real drawer on a software target; each pass
// starts from an empty cache, as a chapter card opening does.
void BM_TypeChapterPassage(benchmark::State& state_) {
    size_t total = 0;
    for (const std::string& line : kPassage) {
        total += line.size();
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        state_.SkipWithError("no software renderer");
        return;
    }
    std::unique_ptr<engine::SdlDrawer> drawer;
    size_t typed = total;
    size_t peakBytes = 0;
    uint64_t frames = 0;
    uint64_t hits = 0;
    uint64_t lookups = 0;
    uint64_t textures = 0;
    auto collect = [&] {
        if (drawer) {
            const engine::SdlDrawer::TextCacheStats stats = drawer->TextStats();
            hits += stats.m_hits;
            lookups += stats.m_hits + stats.m_misses;
            textures += stats.m_texturesMade;
        }
    };
    for (auto _ : state_) {
        if (typed == total) {
            state_.PauseTiming();
            collect();
            drawer = std::make_unique<engine::SdlDrawer>(renderer);
            typed = 0;
            state_.ResumeTiming();
        }
        ++typed;
        drawer->Draw(TypedFrame(typed), false);
        peakBytes = std::max(peakBytes, drawer->TextStats().m_bytes);
        ++frames;
    }
    collect();
    drawer.reset();
    state_.counters["text_cache_peak_KiB"] = static_cast<double>(peakBytes) / 1024.0;
    state_.counters["textures_per_frame"] =
        frames > 0 ? static_cast<double>(textures) / static_cast<double>(frames) : 0.0;
    state_.counters["hit_rate"] =
        lookups > 0 ? static_cast<double>(hits) / static_cast<double>(lookups) : 0.0;
    state_.SetItemsProcessed(static_cast<int64_t>(frames));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_TypeChapterPassage)->Unit(benchmark::kMicrosecond);

}  // namespace
