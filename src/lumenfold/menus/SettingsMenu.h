#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace lf {

// The settings and pause menu kept alive across scene loads by GameSet.
class SettingsMenu : public engine::Component {
public:
    static inline SettingsMenu* Instance = nullptr;

    // The how-to-play pages were opened by play itself; closing them starts the level.
    bool m_howToPlayClose = false;
    engine::Handle<engine::GameObject> m_pauseMenu;
    engine::Handle<engine::GameObject> m_howToPlayMenu;

    void ActivatePause();
    void DeactivatePause();
    // Without a how-to-play panel the pages count as closed at once.
    void ActivateHowToPlay(bool close_);
    void DeactiveHowToPlay();

    void OnDestroy() override {
        if (Instance == this) {
            Instance = nullptr;
        }
    }
};

}  // namespace lf
