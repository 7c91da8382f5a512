#include "scenes/SceneBasics.h"

#include "engine/core/Runtime.h"
#include "lumenfold/config/GameSet.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace scenes {

lf::GameSet& AddSceneBasics(engine::Runtime& runtime_, int startingHowToPlays_, bool withHighScores_) {
    auto& gameSet = *runtime_.CreateObject("GameSet").AddComponent<lf::GameSet>();
    gameSet.m_game = lf::VaneyGameTitle::Lumenfold;
    gameSet.m_landscape = false;
    gameSet.m_startingHowToPlays = startingHowToPlays_;
    gameSet.m_settingsMenu = runtime_.CreateObject("SettingsMenu").AddComponent<lf::SettingsMenu>();
    if (withHighScores_) {
        gameSet.m_highScoreManager =
            runtime_.CreateObject("HighScoreManager").AddComponent<lf::HighScoreManager>();
    }
    runtime_.CreateObject("ExternalLinks").AddComponent<lf::ExternalLinks>();
    return gameSet;
}

}  // namespace scenes
