#include "lumenfold/menus/SetShop.h"

#include "lumenfold/play/GameManager.h"

namespace lf {

void SetShop::Start() {
    if (StartShop) {
        OpenShop();
        StartShop = false;
    }
}

void SetShop::OpenShop() {
    if (engine::GameObject* menu = m_menu.Get()) {
        menu->SetActive(false);
    }
    if (engine::GameObject* shop = m_shop.Get()) {
        shop->SetActive(true);
    }
}

void EndingPanel::Start() {
    if (engine::GameObject* standard = m_standardButton.Get()) {
        standard->SetActive(true);
    }
}

void MainMenu::Start() {
    GameManager::State = m_state;
}

}  // namespace lf
