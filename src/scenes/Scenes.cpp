#include "scenes/Scenes.h"

#include "engine/core/Runtime.h"
#include "scenes/DemoScene.h"
#include "scenes/GameScene.h"
#include "scenes/ScoresScene.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime_) {
    // Until the menus exist, the first scene shows the engine at work.
    runtime_.RegisterScene("LF_Demo", [&runtime_] { BuildDemoScene(runtime_); });
    runtime_.RegisterScene("LF_GameScene", [&runtime_] { BuildGameScene(runtime_); });
    runtime_.RegisterScene("LF_Scores", [&runtime_] { BuildScoresScene(runtime_); });
    runtime_.RegisterScene("LF_NameEntry", [&runtime_] { BuildNameEntryScene(runtime_); });
}

}  // namespace scenes
