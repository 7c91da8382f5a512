/*
 * Turns requests from the menus and level screens into scene loads. Where the menu should open on
 * the shop or the level list, that is noted in SetShop before the load.
 */
#include "lumenfold/menus/LevelManager.h"

#include "engine/core/Runtime.h"
#include "lumenfold/config/SceneNames.h"
#include "lumenfold/menus/SetShop.h"

namespace lf {

void LevelManager::EnterLevel(const std::string& name_) {
    engine::Runtime::Instance->LoadScene(name_);
}

void LevelManager::EnterGameScene() {
    EnterLevel(SceneNames::Current(SceneNames::kGameScene));
}

void LevelManager::EnterMenuScene(bool openShop_) {
    // Tested before SetShopOpen, so a level being tried out leaves no shop request behind.
    if (!ReturnScene.empty()) {
        EnterLevel(ReturnScene);
        return;
    }
    if (openShop_) {
        SetShop::SetShopOpen();
    }
    EnterLevel(SceneNames::Current(SceneNames::kMainMenu));
}

void LevelManager::EnterLevelList() {
    SetShop::SetLevelsOpen();
    EnterLevel(SceneNames::Current(SceneNames::kMainMenu));
}

void LevelManager::EnterMainMenu() {
    EnterLevel(SceneNames::kMainMenu);
}

void LevelManager::ResetLevel() {
    engine::Runtime& runtime = *engine::Runtime::Instance;
    runtime.LoadScene(runtime.ActiveSceneIndex());
}

}  // namespace lf
