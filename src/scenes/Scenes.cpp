#include "scenes/Scenes.h"

#include "engine/core/Runtime.h"
#include "scenes/DemoScene.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime_) {
    runtime_.RegisterScene("LF_Demo", [&runtime_] { BuildDemoScene(runtime_); });
}

}  // namespace scenes
