#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

// One device block (1024 frames, 23 ms of stereo) with N looping voices through the bus and
// its limiter; the output thread has 23 ms to make it.
void BM_MixBlock(benchmark::State& state_) {
    constexpr int kRate = 44100;
    std::vector<float> samples(kRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.8f * std::sin(0.05f * static_cast<float>(i));
    }
    const auto clip =
        std::make_shared<const engine::AudioClip>("tone", kRate, 1, std::move(samples));
    engine::Mixer mixer(kRate, 2);
    for (int i = 0; i < state_.range(0); ++i) {
        mixer.Play(clip, 1.0f, 1.0f, true, false);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state_) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
