#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"

namespace {

class Marker : public engine::Component {};

// Ending a runtime that holds a board's worth of blocks: each a collider and a
// component of its own, children of one board object, the way a level builds them.
void TeardownObjects(benchmark::State& state_) {
    const int count = static_cast<int>(state_.range(0));
    for (auto _ : state_) {
        state_.PauseTiming();
        auto runtime = std::make_unique<engine::Runtime>();
        engine::GameObject& board = runtime->CreateObject("board");
        for (int i = 0; i < count; ++i) {
            engine::GameObject& block = runtime->CreateObject("block");
            block.GetTransform().SetParent(&board.GetTransform());
            block.GetTransform().SetPosition(
                {static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
            block.AddComponent<engine::BoxCollider2D>();
            block.AddComponent<Marker>();
            // Loose objects too, as effects and grass tiles are.
            if (i % 4 == 0) {
                runtime->CreateObject("loose").AddComponent<Marker>();
            }
        }
        runtime->Tick();
        state_.ResumeTiming();
        runtime.reset();
    }
    state_.SetComplexityN(count);
}
BENCHMARK(TeardownObjects)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
