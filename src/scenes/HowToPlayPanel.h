#pragma once

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace lf {
class HowToPlay;
class SettingsMenu;
}  // namespace lf

namespace scenes {

struct HowToPlayPanel {
    engine::GameObject* m_panel = nullptr;  // shown and hidden by the settings menu
    lf::HowToPlay* m_howToPlay = nullptr;   // on an object of its own that stays active
};

// The how-to-play panel under parent_ (a canvas of the settings menu): the pages of
// data/howtoplay.toml, a tap on the page turns it, a counter, and "Got it" on the last
// unlocked page, which closes the panel through the settings menu. Built hidden.
HowToPlayPanel BuildHowToPlayPanel(engine::Runtime& runtime_, engine::GameObject& parent_);

// Gives the scene's settings menu a how-to-play panel on a canvas of its own when it has
// none, granting the starting pages too (a level started without the menus).
void EnsureHowToPlayPanel(engine::Runtime& runtime_, lf::SettingsMenu& menu_);

// The number of pages every player has from the start (data/howtoplay.toml "starting").
int HowToPlayStartingPages();

}  // namespace scenes
