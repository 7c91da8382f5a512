#pragma once

namespace engine {
class Runtime;
}

namespace lf {
class HighScoreManager;
}

namespace scenes {

// The score manager on its own canvas (closed until opened): the initials
// entry, the local and world table, and the online score client.
lf::HighScoreManager& AddHighScoreManager(engine::Runtime& runtime_);

}  // namespace scenes
