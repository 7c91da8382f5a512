/*
 * Turns a request left in static flags into the panel the menu scene opens on. Awake moves the
 * flags into members and clears them; Start acts on the copies.
 */
#include "lumenfold/menus/SetShop.h"

namespace lf {

void SetShop::Awake() {
    m_requested = StartShop;
    m_levelsRequested = StartLevels;
    StartShop = false;
    StartLevels = false;
}

void SetShop::Start() {
    // The shop wins when both were requested, and the level request is then dropped.
    if (m_requested) {
        OpenShop();
        return;
    }
    engine::GameObject* levels = m_levels.Get();
    if (m_levelsRequested && levels != nullptr) {
        if (engine::GameObject* menu = m_menu.Get()) {
            menu->SetActive(false);
        }
        // Reached only with a level list to show, so the menu is never hidden for nothing.
        levels->SetActive(true);
    }
}

void SetShop::OpenShop() {
    // Without a shop panel the menu stays, rather than leave an empty screen.
    engine::GameObject* shop = m_shop.Get();
    if (shop == nullptr) {
        return;
    }
    if (engine::GameObject* menu = m_menu.Get()) {
        menu->SetActive(false);
    }
    shop->SetActive(true);
}

void EndingPanel::Start() {
    if (engine::GameObject* standard = m_standardButton.Get()) {
        standard->SetActive(true);
    }
}

}  // namespace lf
