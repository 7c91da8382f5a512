// Endless mode headless: one bot round from the board's build to the next season, and a soak
// of 1,000 rounds in one process with the time per round and the growth of resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ResidentMemory.h"
#include "lumenfold/session/LaunchSources.h"
#include "lumenfold/session/LevelSession.h"
#include "scenes/Scenes.h"

namespace {

// Seed 7's bot wins its first rounds.
constexpr uint32_t kRoundSeed = 7;

lf::PlayResult PlayRun(uint32_t seed_, int rounds_) {
    lf::HeadlessSetup setup;
    setup.m_endless = true;
    setup.m_seed = seed_;
    setup.m_rounds = rounds_;
    setup.m_maxPlayTicks = lf::kEndlessMaxPlayTicks;
    lf::AutoplaySource bot;
    return lf::PlayHeadless(setup, bot, scenes::RegisterAll);
}

void EndlessRound(benchmark::State& state_) {
    for (auto _ : state_) {
        const lf::PlayResult result = PlayRun(kRoundSeed, 1);
        if (!result.m_won) {
            state_.SkipWithError("the bot lost its first round; pick another seed");
            return;
        }
        benchmark::DoNotOptimize(result.m_hash);
    }
}
BENCHMARK(EndlessRound)->Unit(benchmark::kMillisecond);

void EndlessSoak(benchmark::State& state_) {
    const int rounds = static_cast<int>(state_.range(0));
    for (auto _ : state_) {
        PlayRun(1, 0);  // the first run fills what stays filled (art tables, sound bank)
        const double before = ResidentMb();
        const auto start = std::chrono::steady_clock::now();
        int played = 0;
        int runs = 0;
        // Runs one after another, each to its lost round, until enough rounds were played.
        for (uint32_t seed = 100; played < rounds; ++seed) {
            const lf::PlayResult result = PlayRun(seed, 0);
            // The won rounds and the lost one.
            played += result.m_roundsWon + 1;
            ++runs;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state_.counters["rounds"] = played;
        state_.counters["runs"] = runs;
        state_.counters["ms_per_round"] = 1000.0 * seconds / played;
        state_.counters["rss_growth_mb"] = ResidentMb() - before;
    }
}
BENCHMARK(EndlessSoak)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
