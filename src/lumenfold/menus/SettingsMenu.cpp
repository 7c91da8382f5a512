/*
 * Opens and closes the panels of one shared menu, whose canvas has to be enabled along with a
 * panel for it to be seen. Play code reaches it through the two hooks set in Awake, and scene
 * controls through SettingsButton; both go by Instance. Pausing also tells the GameManager, so the
 * pause panel and the game's paused state change together. The how-to-play panel remembers how it
 * was opened, because that decides what closing it does.
 */
#include "lumenfold/menus/SettingsMenu.h"

#include "lumenfold/play/MenuHooks.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "lumenfold/config/CheckUnlocked.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/Progress.h"
#include "lumenfold/config/SavedStateView.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/menus/LevelManager.h"
#include "lumenfold/play/GameManager.h"
#include "lumenfold/play/HudView.h"

namespace lf {
namespace {

void SetActive(const engine::Handle<engine::GameObject>& object_, bool active_) {
    if (engine::GameObject* o = object_.Get()) {
        o->SetActive(active_);
    }
}

}  // namespace

void SettingsMenu::Awake() {
    m_canvas = GetGameObject().GetComponentInChildren<engine::Canvas>(true);
    // Looks up Instance at each call instead of capturing this, so the hook stays valid after the
    // menu is destroyed. False tells the caller that no menu took the request.
    MenuHooks::OpenHowToPlay = [] {
        if (Instance == nullptr) {
            return false;
        }
        Instance->ActivateHowToPlay(true);
        return true;
    };
    MenuHooks::ShowPauseMenu = [](bool paused_) {
        // A menu without a pause panel also answers false, before anything is paused.
        if (Instance == nullptr || Instance->m_pauseMenu.Get() == nullptr) {
            return false;
        }
        if (paused_) {
            Instance->ActivatePause();
        } else {
            Instance->DeactivatePause();
        }
        return true;
    };
}

void SettingsMenu::Start() {
    if (engine::GameObject* panel = m_howToPlayMenu.Get()) {
        // A panel without the component leaves HowToPlay::Instance as it was, and that one is
        // rewound below.
        if (auto* pages = panel->GetComponent<HowToPlay>()) {
            HowToPlay::Instance = pages;
        }
    }
    if (HowToPlay::Instance != nullptr) {
        HowToPlay::Instance->Reset();
    }
}

void SettingsMenu::OnDestroy() {
    // Destroying a second menu must not clear the pointer to the one in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SettingsMenu::OnApplicationFocus(bool focused_) {
    if (focused_ || Instance != this || GameManager::CurrentState() != GameState::GAME) {
        return;
    }
    // Through the play screen, so its pause button and the caribou follow.
    if (auto* canvas = engine::Runtime::Instance->FindObjectOfType<HudView>()) {
        canvas->SetPaused(true);
    } else {
        ActivatePause();
    }
}

void SettingsMenu::ShowCanvas(bool shown_) {
    if (engine::Canvas* canvas = m_canvas.Get()) {
        canvas->SetEnabled(shown_);
    }
}

bool SettingsMenu::CanvasShown() const {
    const engine::Canvas* canvas = m_canvas.Get();
    return canvas != nullptr && canvas->Enabled();
}

void SettingsMenu::CheckUnlocks() {
    for (const auto& handle : m_checkUnlocks) {
        if (CheckUnlocked* check = handle.Get()) {
            check->Check();
        }
    }
}

void SettingsMenu::ActivatePause() {
    if (GameManager* manager = GameManager::Instance) {
        manager->SetPaused(true);
    }
    ShowCanvas(true);
    // Brings the locks up to date before the panel is shown, since unlocks may have changed since
    // it was last open.
    CheckUnlocks();
    SetActive(m_pauseMenu, true);
}

// Hides the whole canvas, so any other panel open at the time disappears from view with it.
void SettingsMenu::DeactivatePause() {
    if (GameManager* manager = GameManager::Instance) {
        manager->SetPaused(false);
    }
    ShowCanvas(false);
    SetActive(m_pauseMenu, false);
}

void SettingsMenu::ActivateSettings() {
    ShowCanvas(true);
    CheckUnlocks();
    SetActive(m_settingsMenu, true);
}

void SettingsMenu::DeactivateSettings() {
    ShowCanvas(false);
    SetActive(m_settingsMenu, false);
}

void SettingsMenu::ActivateHowToPlay(bool close_) {
    // Stored before anything else, because DeactiveHowToPlay reads it, even on the path below
    // where there is no panel.
    m_howToPlayClose = close_;
    Progress::MarkWelcomed();
    if (engine::GameObject* panel = m_howToPlayMenu.Get()) {
        ShowCanvas(true);
        panel->SetActive(true);
        return;
    }
    DeactiveHowToPlay();
    if (auto* manager = engine::Runtime::Instance->FindObjectOfType<GameManager>()) {
        manager->Begin();
    }
}

// Opened with close_ false, only the panel goes and the canvas stays on for whatever is beneath.
// Opened with true, DeactivatePause also hides the canvas and unpauses the manager before StopPlay
// is called.
void SettingsMenu::DeactiveHowToPlay() {
    if (HowToPlay::Instance != nullptr) {
        HowToPlay::Instance->Reset();
    }
    SetActive(m_howToPlayMenu, false);
    if (m_howToPlayClose) {
        DeactivatePause();
        if (GameManager* manager = GameManager::Instance) {
            manager->StopPlay();
        }
    }
}

void SettingsMenu::ActivateLinks() {
    ShowCanvas(true);
    SetActive(m_linksMenu, true);
}

void SettingsMenu::DeactivateLinks() {
    SetActive(m_linksMenu, false);
    const auto shown = [](const engine::Handle<engine::GameObject>& panel_) {
        const engine::GameObject* o = panel_.Get();
        return o != nullptr && o->ActiveSelf();
    };
    // Links opened over settings leave the canvas on for settings; opened alone, they take the
    // canvas with them.
    if (!shown(m_pauseMenu) && !shown(m_settingsMenu) && !shown(m_howToPlayMenu)) {
        ShowCanvas(false);
    }
}

void SettingsMenu::SettingsClearData() {
    if (auto* clear = engine::Runtime::Instance->FindObjectOfType<DataReset>()) {
        clear->ClearAllData();
    }
}

void SettingsMenu::RestartLevel() {
    LevelManager::ResetLevel();
}

void SettingsMenu::MainMenu() {
    LevelManager::EnterMenuScene(false);
    // The menu outlives the scene, so it has to close itself and lift the pause, or both would
    // carry over into the menu scene.
    DeactivatePause();
}

void SettingsButton::OpenPauseSettings() {
    if (SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->ActivatePause();
    }
}

void SettingsButton::OpenSettings() {
    if (SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->ActivateSettings();
    }
}

}  // namespace lf
