#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "lumenfold/play/GameState.h"

namespace lf {

// Opens the menu scene on the shop (or on the level list) when the scene before asked for it;
// the request lasts one scene load. Taken as the scene wakes, so a scene left before its first
// tick cannot swallow a request meant for the next one; acted on at the first tick.
class SetShop : public engine::Component {
public:
    static inline bool StartShop = false;
    static inline bool StartLevels = false;

    engine::Handle<engine::GameObject> m_menu;
    engine::Handle<engine::GameObject> m_shop;
    engine::Handle<engine::GameObject> m_levels;

    static void SetShopOpen() { StartShop = true; }
    static void SetLevelsOpen() { StartLevels = true; }

    void Awake() override;
    void Start() override;
    void OpenShop();

private:
    bool m_requested = false;
    bool m_levelsRequested = false;
};

// Prepares the last ending panel: its standard button shows; the unlock button stays as set.
class EndingPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> m_standardButton;
    engine::Handle<engine::GameObject> m_unlockButton;

    void Start() override;
};

}  // namespace lf
