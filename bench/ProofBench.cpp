// The solver on one core: a story level from its share code, searched until won and its par
// proven or given up as the best found.
#include <benchmark/benchmark.h>

#include <string>

#include "lumenfold/play/LevelData.h"
#include "lumenfold/share/ShareCode.h"
#include "lumenfold/solve/Search.h"
#include "scenes/Scenes.h"

namespace {

void ProveStoryLevel(benchmark::State& state_) {
    const int level = static_cast<int>(state_.range(0));
    std::string error;
    const std::string code =
        lf::WriteShareCode({lf::LevelData::LoadLevelInfo(level), level}, error);
    const lf::ShareCodeRead read = lf::ReadShareCode(code);
    if (!read.m_shared.has_value()) {
        state_.SkipWithError(read.m_error.c_str());
        return;
    }
    lf::solve::SearchOptions options;
    options.m_level = read.m_shared->m_look;
    options.m_instead = read.m_shared->m_level;
    options.m_registerScenes = scenes::RegisterAll;
    options.m_workers = 1;  // one forked worker: the whole search on one core
    options.m_seconds = 600.0;
    lf::solve::SearchResult found;
    for (auto _ : state_) {
        found = lf::solve::Search(options);
    }
    state_.counters["par"] = found.m_par;
    state_.counters["proven"] = found.m_proven ? 1.0 : 0.0;
    state_.counters["simulations"] = found.m_simulations;
}
BENCHMARK(ProveStoryLevel)
    ->DenseRange(1, lf::LevelData::kStoryLevelCount)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
