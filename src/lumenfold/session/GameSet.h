#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "lumenfold/config/VaneyGameTitle.h"

namespace lf {

class SettingsMenu;
class HighScoreManager;

// First object of every scene: selects the app (and so the key prefix) in its
// Awake, before anything else of the scene wakes and reads the store.
class GameSet : public engine::Component {
public:
    static inline VaneyGameTitle Game = VaneyGameTitle::None;

    VaneyGameTitle m_game = VaneyGameTitle::Lumenfold;
    bool m_landscape = false;
    engine::Handle<SettingsMenu> m_settingsMenu;
    engine::Handle<HighScoreManager> m_highScoreManager;
    int m_startingHowToPlays = 0;

    void Awake() override;
};

}  // namespace lf
