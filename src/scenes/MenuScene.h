#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The title menu: Play (the level list), Endless, Science, Shop, scores, settings, links.
void BuildMenuScene(engine::Runtime& runtime_);

}  // namespace scenes
