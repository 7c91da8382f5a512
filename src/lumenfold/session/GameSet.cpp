/*
 * Makes one game current when its scene wakes and decides which menu and score objects live on
 * across scenes. The first scene of a game sets the prefix and keeps its own SettingsMenu and
 * HighScoreManager; later scenes of that game remove their copies and keep the first ones. The
 * static Game tells the two cases apart.
 */
#include "lumenfold/session/GameSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/links/ExternalLinks.h"
#include "lumenfold/menus/SettingsMenu.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace lf {

void GameSet::Awake() {
    using engine::Screen;
    Screen::AutorotateToLandscapeLeft = m_landscape;
    Screen::AutorotateToLandscapeRight = m_landscape;
    Screen::AutorotateToPortrait = !m_landscape;
    Screen::AutorotateToPortraitUpsideDown = !m_landscape;

    engine::Runtime& runtime = *engine::Runtime::Instance;
    if (m_game == Game) {
        // A later scene of the same game: the menus kept from the first scene stay.
        if (SettingsMenu* own = m_settingsMenu.Get();
            own != nullptr && own != SettingsMenu::Instance) {
            // Removed at once rather than later, so the scene's copy is gone before the rest of
            // this scene's start-up goes on.
            runtime.DestroyImmediate(own->GetGameObject());
        }
        if (HighScoreManager* own = m_highScoreManager.Get();
            own != nullptr && own != HighScoreManager::Instance) {
            runtime.DestroyImmediate(own->GetGameObject());
        }
        return;
    }

    Game = m_game;
    // An empty prefix leaves Globals::CurrentGame alone. This comes before the Progress calls
    // below, which should work under the new game's keys.
    if (const char* prefix = PrefixFor(m_game); *prefix != '\0') {
        Globals::CurrentGame = prefix;
    }
    if (auto* links = runtime.FindObjectOfType<ExternalLinks>()) {
        links->SetApp(m_game);
    }

    SettingsMenu* menu = m_settingsMenu.Get();
    // The previous game's menu is dropped before the new one takes its place and is kept across
    // scene loads.
    if (menu != nullptr && SettingsMenu::Instance != menu) {
        if (SettingsMenu::Instance != nullptr) {
            runtime.Destroy(SettingsMenu::Instance->GetGameObject());
        }
        SettingsMenu::Instance = menu;
        runtime.DontDestroyOnLoad(menu->GetGameObject());
    }

    HighScoreManager* scores = m_highScoreManager.Get();
    if (scores != nullptr && HighScoreManager::Instance != scores) {
        if (HighScoreManager::Instance != nullptr) {
            runtime.Destroy(HighScoreManager::Instance->GetGameObject());
        }
        HighScoreManager::Instance = scores;
        runtime.DontDestroyOnLoad(scores->GetGameObject());
    } else if (scores == nullptr && HighScoreManager::Instance != nullptr) {
        runtime.Destroy(HighScoreManager::Instance->GetGameObject());
    }

    Globals::StartingHowToPlays = m_startingHowToPlays;
    // The stored count is only ever raised: with 3 stored and 2 asked for, 3 stays.
    if (Progress::StartingPages() < m_startingHowToPlays) {
        Progress::SetStartingPages(m_startingHowToPlays);
    }
}

}  // namespace lf
