/*
 * Times one round of instantiating a parent and child, each with a component that turns it a
 * degree per Update, then destroying the root and ticking the runtime, all inside the measured
 * loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { GetTransform().SetLocalEulerZ(GetTransform().LocalEulerZ() + 1.0f); }
};

// The cost of making and removing a small object tree, as effects and blocks are.
void InstantiateAndDestroy(benchmark::State& state_) {
    engine::Runtime runtime;
    const engine::Template tmpl{"burst", [](engine::GameObject& root_) {
                                    root_.AddComponent<Spinner>();
                                    // The builder is handed only the root, so it reaches the
                                    // runtime through Instance, which needs a live Runtime.
                                    auto& child = engine::Runtime::Instance->CreateObject("child");
                                    child.GetTransform().SetParent(&root_.GetTransform());
                                    child.AddComponent<Spinner>();
                                }};
    for (auto _ : state_) {
        engine::GameObject& o = runtime.Instantiate(tmpl, {1, 2, 0});
        runtime.Destroy(o);
        runtime.Tick();
    }
}
BENCHMARK(InstantiateAndDestroy);

}  // namespace
