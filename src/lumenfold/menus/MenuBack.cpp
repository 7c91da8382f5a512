/*
 * Handles the back button on the menu scene, ignoring it when navigation, a focused input field or
 * the open settings canvas has first claim to it.
 */
#include "lumenfold/menus/MenuBack.h"

#include "engine/core/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiNavigation.h"
#include "lumenfold/menus/SettingsMenu.h"

namespace lf {

void MenuBack::Update() {
    if (!engine::Input::GetButtonDown("Cancel") || engine::UiNavigation::TookInputThisTick() ||
        engine::InputField::Focused() != nullptr) {
        return;
    }
    if (SettingsMenu::Instance != nullptr && SettingsMenu::Instance->CanvasShown()) {
        return;
    }
    engine::GameObject* confirm = m_quitConfirm.Get();
    // Without a confirmation panel the desktop quits at once too.
    if (engine::Application::Platform() != engine::RuntimePlatform::Other || confirm == nullptr) {
        engine::Application::Quit();
        return;
    }
    confirm->SetActive(true);
}

}  // namespace lf
