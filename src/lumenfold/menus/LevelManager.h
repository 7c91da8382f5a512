#pragma once

#include <string>

#include "engine/core/Component.h"

namespace lf {

// The scene changes of the menus and the level screens. Each call replaces the scene at the
// end of the tick.
class LevelManager : public engine::Component {
public:
    static void EnterLevel(const std::string& name_);
    static void EnterGameScene();
    // openShop_: the menu scene opens on the shop.
    static void EnterMenuScene(bool openShop_);
    static void EnterMainMenu();
    // The menu scene, opened on the level list (back from a chapter before playing it).
    static void EnterLevelList();
    static void ResetLevel();

    // Where the ways out of a level lead instead of the menu while it is tried out from
    // another scene (the editor); empty: the menu.
    static inline std::string ReturnScene;
};

}  // namespace lf
