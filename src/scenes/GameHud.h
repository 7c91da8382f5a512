#pragma once

namespace engine {
class Runtime;
}
namespace lf {
class LF_GameCanvas;
}

namespace scenes {

// Dresses the level's canvas (made with the play parts) as the play screen's overlay:
// the move and grass rows, the weather counter, pause and science buttons, the pause panel and
// the end screens, all wired into its LF_GameCanvas. Call after the play parts are built.
void AddGameHud(engine::Runtime& runtime_, lf::LF_GameCanvas& game_);

}  // namespace scenes
