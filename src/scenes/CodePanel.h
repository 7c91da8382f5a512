#pragma once

#include <functional>

#include "engine/core/GameObject.h"

namespace engine {
class Runtime;
}
namespace lf {
class ScreenFade;
}

namespace scenes {

// The panel where a player types or pastes a shared level's code and plays it: a code the
// reader refuses shows its reason on the panel; a good one is played on a trial of the saved
// progress (nothing of it lasts) through fade_. onBack_ runs when the player leaves it.
engine::GameObject& BuildCodePanel(engine::Runtime& runtime_, engine::GameObject& canvas_,
                                   lf::ScreenFade& fade_, std::function<void()> onBack_);

// What the menu does each time it comes up: a shared level's play is over, its trial ends.
void EndSharedPlay();

}  // namespace scenes
