#pragma once

#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine
namespace lf {
class SettingsMenu;
}

namespace scenes {

// The shared menu's canvas and panels: pause, settings (with the data reset, the credits and
// the links), how-to-play. Built in every scene; GameSet keeps the first scene's.
void BuildSettingsPanels(engine::Runtime& runtime_, lf::SettingsMenu& menu_);

// The rolling credits on a wash of their own under parent_, hidden; Back shows backTo_ again.
engine::GameObject& BuildCreditsRoll(engine::Runtime& runtime_, engine::GameObject& parent_,
                                     engine::Handle<engine::GameObject> backTo_);

}  // namespace scenes
