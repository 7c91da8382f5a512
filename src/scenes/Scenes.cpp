#include "scenes/Scenes.h"

#include <string>

#include "engine/core/Runtime.h"
#include "scenes/EndlessScene.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ScoresScene.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime_) {
    runtime_.RegisterScene(kMenuSceneName, [&runtime_] { BuildMenuScene(runtime_); });
    runtime_.RegisterScene("LF_GameScene", [&runtime_] { BuildGameScene(runtime_); });
    runtime_.RegisterScene("LF_Scores", [&runtime_] { BuildScoresScene(runtime_); });
    runtime_.RegisterScene("LF_NameEntry", [&runtime_] { BuildNameEntryScene(runtime_); });
    runtime_.RegisterScene(std::string("LF_") + kEndlessSceneSuffix,
                           [&runtime_] { BuildEndlessScene(runtime_); });
}

}  // namespace scenes
