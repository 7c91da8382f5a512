#pragma once

#include <functional>

namespace lf {

// What the rules ask of the game's menus. The menus hook in when they start; a scene without
// them (headless runs, tests) leaves the hooks empty and play goes on without the pages.
struct MenuHooks {
    // Opens the how-to-play pages; false when there is no menu to show them in.
    static inline std::function<bool()> OpenHowToPlay;
    // Turns the how-to-play pages to a page, counted from 0, before they open.
    static inline std::function<void(int page_)> TurnHowToPlayTo;
    // Shows or hides the menu's pause panel; false when the menu has none.
    static inline std::function<bool(bool paused_)> ShowPauseMenu;

    static void Reset() {
        OpenHowToPlay = nullptr;
        TurnHowToPlayTo = nullptr;
        ShowPauseMenu = nullptr;
    }
};

}  // namespace lf
