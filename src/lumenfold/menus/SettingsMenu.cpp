#include "lumenfold/menus/SettingsMenu.h"

#include "engine/core/Runtime.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/HowToPlay.h"
#include "lumenfold/play/GameManager.h"

namespace lf {

void SettingsMenu::ActivatePause() {
    GameManager::State = GameState::PAUSED;
    if (engine::GameObject* panel = m_pauseMenu.Get()) {
        panel->SetActive(true);
    }
}

void SettingsMenu::DeactivatePause() {
    GameManager::State = GameState::GAME;
    if (engine::GameObject* panel = m_pauseMenu.Get()) {
        panel->SetActive(false);
    }
}

void SettingsMenu::ActivateHowToPlay(bool close_) {
    m_howToPlayClose = close_;
    PrefManager::SetInt(Globals::FirstTime, 1);
    if (engine::GameObject* panel = m_howToPlayMenu.Get()) {
        panel->SetActive(true);
        return;
    }
    DeactiveHowToPlay();
    if (auto* manager = engine::Runtime::Instance->FindObjectOfType<GameManager>()) {
        manager->Begin();
    }
}

void SettingsMenu::DeactiveHowToPlay() {
    if (HowToPlay::Instance != nullptr) {
        HowToPlay::Instance->Reset();
    }
    if (engine::GameObject* panel = m_howToPlayMenu.Get()) {
        panel->SetActive(false);
    }
    if (m_howToPlayClose) {
        DeactivatePause();
        GameManager::State = GameState::NOTSTARTED;
    }
}

}  // namespace lf
