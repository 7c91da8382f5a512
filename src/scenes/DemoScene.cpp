#include "scenes/DemoScene.h"

#include "engine/core/Runtime.h"
#include "scenes/BouncingBox.h"
#include "scenes/SceneBasics.h"

namespace scenes {
namespace {
constexpr uint32_t kDemoSeed = 2026;
}

void BuildDemoScene(engine::Runtime& runtime_) {
    AddSceneBasics(runtime_, 1, true);
    BuildBouncingBox(runtime_, kDemoSeed);
}

}  // namespace scenes
