#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Shows the engine at work until the game's own scenes take over.
void BuildDemoScene(engine::Runtime& runtime_);

}  // namespace scenes
