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

}  // namespace
