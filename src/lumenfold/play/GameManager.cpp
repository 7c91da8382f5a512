#include "lumenfold/play/GameManager.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/config/Globals.h"
#include "lumenfold/config/PrefManager.h"
#include "lumenfold/menus/SettingsMenu.h"

namespace lf {

bool GameManager::PausePressed() {
    return engine::Input::GetButtonDown("Cancel") ||
           engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
}

bool GameManager::TakePause() {
    const uint64_t tick = engine::Time::TickCount();
    if (PauseTakenTick == tick || !PausePressed()) {
        return false;
    }
    PauseTakenTick = tick;
    return true;
}

void GameManager::Begin() {
    if (State == GameState::NOTSTARTED) {
        BeginGame();
    }
}

void GameManager::EndGame(bool won_) {
    EndGameConditions();
    State = won_ ? GameState::WON : GameState::LOST;
    if (won_) {
        Win();
    } else {
        Lose();
    }
}

void GameManager::Update() {
    if (State == GameState::GAME && !engine::UiNavigation::TookInputThisTick()) {
        if (engine::Button* button = m_pauseButton.Get(); button != nullptr && TakePause()) {
            button->Click();
        }
    }
    Tick();
}

void GameManager::CheckHowToPlay() {
    if (PrefManager::GetInt(Globals::FirstTime) != 0) {
        Begin();
    } else if (SettingsMenu::Instance != nullptr) {
        SettingsMenu::Instance->ActivateHowToPlay(true);
    } else {
        // No menu to show the pages in: they count as seen and closed.
        PrefManager::SetInt(Globals::FirstTime, 1);
        Begin();
    }
}

}  // namespace lf
