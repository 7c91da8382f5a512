#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The level scene: the board of Globals::CurrentLevel with its art, sounds and HUD.
void BuildGameScene(engine::Runtime& runtime_);

}  // namespace scenes
