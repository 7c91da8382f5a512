#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The play screen's bars and end panel, showing what the game canvas and the
// manager hold: moves left, grass eaten, the weather countdown, the result.
void AddGameHud(engine::Runtime& runtime_);

}  // namespace scenes
