/*
 * Ties each scene name to the function that builds it, so the runtime can build a scene when it is
 * wanted. Registering builds nothing.
 */
#include "scenes/Scenes.h"

#include "engine/core/Runtime.h"
#include "lumenfold/config/SceneNames.h"
#include "scenes/EditorScene.h"
#include "scenes/EndlessScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ScoresScene.h"

namespace scenes {

void RegisterAll(engine::Runtime& runtime_) {
    namespace N = lf::SceneNames;
    // The lambdas hold runtime_ by reference, so it must live for as long as they can be called. A
    // new scene needs its own line here, with its name passed through Registered().
    runtime_.RegisterScene(N::Registered(N::kMainMenu), [&runtime_] { BuildMenuScene(runtime_); });
    runtime_.RegisterScene(N::Registered(N::kGameScene),
                           [&runtime_] { BuildLevelScene(runtime_); });
    runtime_.RegisterScene(N::Registered(N::kScores), [&runtime_] { BuildScoresScene(runtime_); });
    runtime_.RegisterScene(N::Registered(N::kNameEntry),
                           [&runtime_] { BuildNameEntryScene(runtime_); });
    runtime_.RegisterScene(N::Registered(N::kEndless),
                           [&runtime_] { BuildEndlessScene(runtime_); });
    runtime_.RegisterScene(N::Registered(N::kEditor), [&runtime_] { BuildEditorScene(runtime_); });
}

}  // namespace scenes
