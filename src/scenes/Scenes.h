#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Registers every scene of the game in build order.
void RegisterAll(engine::Runtime& runtime_);

}  // namespace scenes
