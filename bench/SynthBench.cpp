#include <benchmark/benchmark.h>

#include "lumenfold/audio/SoundBank.h"

namespace {

// The whole effects bank, as the game renders it at start-up.
void BM_SynthesiseAllSounds(benchmark::State& state_) {
    for (auto _ : state_) {
        for (int i = 0; i < static_cast<int>(lf::SoundId::Count); ++i) {
            benchmark::DoNotOptimize(lf::MakeSound(static_cast<lf::SoundId>(i)));
        }
    }
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// Every music track, including the extra level tracks.
void BM_SynthesiseAllMusic(benchmark::State& state_) {
    for (auto _ : state_) {
        for (int i = 0; i < static_cast<int>(lf::MusicId::Count); ++i) {
            benchmark::DoNotOptimize(lf::MakeMusic(static_cast<lf::MusicId>(i)));
        }
    }
}
BENCHMARK(BM_SynthesiseAllMusic)->Unit(benchmark::kMillisecond);

// One section of a long track, as the mixer's worker renders it while the one before plays:
// the wait before a track first sounds, and the work due every 15 to 30 seconds after.
void BM_RenderOneMusicSection(benchmark::State& state_) {
    const engine::AudioClipPtr clip = lf::MakeMusic(static_cast<lf::MusicId>(state_.range(0)));
    size_t index = 0;
    for (auto _ : state_) {
        benchmark::DoNotOptimize(clip->RenderSection(index++));
    }
    state_.SetLabel(clip->Name());
}
BENCHMARK(BM_RenderOneMusicSection)
    ->Arg(static_cast<int>(lf::MusicId::Menu))
    ->Arg(static_cast<int>(lf::MusicId::LevelSpring))
    ->Arg(static_cast<int>(lf::MusicId::LevelSummer))
    ->Arg(static_cast<int>(lf::MusicId::LevelAutumn))
    ->Arg(static_cast<int>(lf::MusicId::LevelWinter))
    ->Unit(benchmark::kMillisecond);

}  // namespace
