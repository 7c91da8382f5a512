// The bot plays the fifteen story levels in turn, 2,000 levels in one process: time per level
// and how much the resident memory grows past the first round (leaks and caches that never stop).
#include <benchmark/benchmark.h>

#include <chrono>

#include "ResidentMemory.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"

namespace {

void SoakStoryLevels(benchmark::State& state_) {
    const int levels = static_cast<int>(state_.range(0));
    auto play = [](int level_) {
        lf::HeadlessSetup setup;
        setup.m_level = level_;
        lf::AutoplaySource bot;
        benchmark::DoNotOptimize(lf::PlayHeadless(setup, bot, scenes::RegisterAll).m_won);
    };
    for (auto _ : state_) {
        for (int level = 1; level <= 15; ++level) {
            play(level);  // the first round fills what stays filled (art tables, sound bank)
        }
        const double before = ResidentMb();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < levels; ++i) {
            play(1 + i % 15);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state_.counters["ms_per_level"] = 1000.0 * seconds / levels;
        state_.counters["rss_growth_mb"] = ResidentMb() - before;
    }
}
BENCHMARK(SoakStoryLevels)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
