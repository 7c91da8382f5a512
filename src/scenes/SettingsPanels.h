#pragma once

namespace engine {
class Runtime;
}
namespace lf {
class SettingsMenu;
}

namespace scenes {

// The shared menu's canvas and panels: pause, settings (with the data reset, the credits and
// the links), how-to-play. Built in every scene; GameSet keeps the first scene's.
void BuildSettingsPanels(engine::Runtime& runtime_, lf::SettingsMenu& menu_);

}  // namespace scenes
